/*
 * Checks that nail pictures survive the way to disk and back, both through the texture cache and
 * from the PNG files. A typical case saves or writes a file, then compares what onDisk() decodes
 * directly with what load() or loadPart() returns, calling forgetCache() in between where the file
 * and not the cache has to answer. Failures are judged by a null texture, the number of log lines
 * and the files left in the writable directory.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "EngineTest.h"
#include "FileSizeLimit.h"
#include "NailPhotos.h"
#include "SolidPng.h"
#include "platform/FileUtils.h"
#include "platform/PngDecoder.h"
#include "platform/TextureCache.h"

namespace {

using engine::Image;

// One half-transparent pixel sits in the corner of an otherwise plain picture, so a save or load
// that drops or rescales alpha changes the pixels and fails the comparison.
Image picture(std::uint32_t argb) {
  Image image{8, 6, std::vector<std::uint32_t>(8 * 6, argb)};
  image.at(0, 0) = Image::argb(128, 64, 0, 0);
  return image;
}

class NailPhotosTest : public engine::testing::EngineTest {
 protected:
  // The temporary stream closes at the end of the statement, so the file is complete on return. An
  // existing file is replaced, and binary mode keeps the bytes untranslated.
  void write(int finger, const std::string& bytes) {
    std::ofstream(NailPhotos::path(finger), std::ios::binary) << bytes;
  }
  Image onDisk(int finger) {
    Image image;
    std::string reason;
    const auto bytes = engine::FileUtils::readFile(NailPhotos::path(finger));
    if (bytes) engine::PngDecoder::decode(*bytes, image, reason);
    return image;
  }
  void forgetCache() { context().textureCache().removeAllTextures(); }
};

TEST_F(NailPhotosTest, NamesFollowTheFinger) {
  EXPECT_EQ(NailPhotos::fileName(3), "ImagePhoto3.png");
  EXPECT_EQ(NailPhotos::path(5), writableDirectory() + "/ImagePhoto5.png");
}

TEST_F(NailPhotosTest, SavedPictureIsReadBackFromTheCacheAndFromTheFile) {
  const Image red = picture(Image::argb(255, 200, 10, 10));
  EXPECT_FALSE(NailPhotos::exists(2));
  // An absent picture is an ordinary case: the result is null and, as the last check shows,
  // nothing is logged.
  EXPECT_EQ(NailPhotos::load(2), nullptr);
  const std::array fingers{2};
  ASSERT_TRUE(NailPhotos::save(red, fingers));
  EXPECT_TRUE(NailPhotos::exists(2));
  EXPECT_EQ(onDisk(2).pixels, red.pixels);
  ASSERT_NE(NailPhotos::load(2), nullptr);
  EXPECT_EQ(NailPhotos::load(2)->image().pixels, red.pixels);
  forgetCache();
  ASSERT_NE(NailPhotos::load(2), nullptr);
  EXPECT_EQ(NailPhotos::load(2)->image().pixels, red.pixels);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(NailPhotosTest, ARewrittenPictureReplacesTheEarlierOne) {
  const std::array fingers{1, 2, 3, 4, 5};
  ASSERT_TRUE(NailPhotos::save(picture(Image::argb(255, 1, 2, 3)), fingers));
  // This load brings the earlier picture into the cache, so a save that left the cache alone would
  // make the later load return stale pixels.
  ASSERT_NE(NailPhotos::load(4), nullptr);
  const Image blue = picture(Image::argb(255, 24, 149, 229));
  ASSERT_TRUE(NailPhotos::save(blue, fingers));
  for (int finger : fingers) {
    EXPECT_EQ(onDisk(finger).pixels, blue.pixels) << finger;
    EXPECT_EQ(NailPhotos::load(finger)->image().pixels, blue.pixels) << finger;
  }
}

TEST_F(NailPhotosTest, APictureThatDoesNotDecodeIsAbsentWithOneLogLine) {
  const std::string good = engine::testing::solidPng(8, 8, 0xff0000ff);
  // Three kinds of damage: bytes that are no PNG, a PNG cut in half and an empty file.
  const std::string cases[] = {"not a picture", good.substr(0, good.size() / 2), ""};
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    // Log and cache are emptied in each round, so the single line counted below belongs to this
    // file, and no texture from before can hide the failure.
    clearLog();
    forgetCache();
    write(3, bytes);
    // exists() looks at the file's presence and not its content, so a true answer does not promise
    // that load() succeeds.
    EXPECT_TRUE(NailPhotos::exists(3));
    EXPECT_EQ(NailPhotos::load(3), nullptr);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines().front().find("ImagePhoto3.png"), std::string::npos);
  }
}

TEST_F(NailPhotosTest, APartIsDecodedFromTheFileUnlessTheWholePictureIsCached) {
  Image whole{64, 48, std::vector<std::uint32_t>(64 * 48)};
  for (int y = 0; y < 48; ++y) {
    // Each pixel gets its own colour, so a part taken from the wrong place is noticed. The largest
    // values, 63 × 4 = 252 and 47 × 5 = 235, still fit in a byte.
    for (int x = 0; x < 64; ++x) whole.at(x, y) = Image::argb(255, x * 4, y * 5, 9);
  }
  const std::array fingers{4};
  ASSERT_TRUE(NailPhotos::save(whole, fingers));
  // While the whole picture is cached, the very same texture comes back and nothing is cropped.
  EXPECT_EQ(NailPhotos::loadPart(4, {{0, 0}, {64, 48}}).texture, NailPhotos::load(4));
  forgetCache();
  // Pixels 10..29 from the left, 5..16 up from the bottom: rows 31..42 from the top.
  const NailPhotos::Part part = NailPhotos::loadPart(4, {{10.2f, 5.0f}, {19.5f, 12.0f}});
  ASSERT_NE(part.texture, nullptr);
  EXPECT_EQ(part.origin, (engine::Vec2{10, 5}));
  const Image& pixels = part.texture->image();
  ASSERT_EQ(pixels.width, 20);
  ASSERT_EQ(pixels.height, 12);
  EXPECT_EQ(pixels.at(0, 0), whole.at(10, 31));
  EXPECT_EQ(pixels.at(19, 11), whole.at(29, 42));
  // A file cut short counts as absent even when the part's rows are in it.
  const auto bytes = engine::FileUtils::readFile(NailPhotos::path(4));
  ASSERT_TRUE(bytes);
  // The last 12 bytes of a PNG are its end chunk, so the image data is still complete here and
  // just the closing mark is missing.
  write(4, std::string(bytes->begin(), bytes->end() - 12));
  forgetCache();
  EXPECT_EQ(NailPhotos::loadPart(4, {{10, 5}, {20, 12}}).texture, nullptr);
  EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(NailPhotosTest, AFailedWriteIsReportedAndTheOthersStillWritten) {
  // A directory in the way of finger 2's file: its rename fails.
  std::filesystem::create_directories(NailPhotos::path(2) + "/kept");
  const Image red = picture(Image::argb(255, 50, 60, 70));
  const std::array fingers{1, 2, 3};
  // One failed finger makes the whole result false, even though fingers 1 and 3 are written; a
  // caller cannot take false to mean that nothing was saved.
  EXPECT_FALSE(NailPhotos::save(red, fingers));
  EXPECT_FALSE(logLines().empty());
  EXPECT_EQ(onDisk(1).pixels, red.pixels);
  EXPECT_EQ(onDisk(3).pixels, red.pixels);
  EXPECT_EQ(NailPhotos::load(2), nullptr);
  // The inner directory would be gone if the failed save had cleared its way by deleting what
  // stood there.
  EXPECT_TRUE(std::filesystem::is_directory(NailPhotos::path(2) + "/kept"));
  // No temporary file is left behind.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(writableDirectory())) {
    files += entry.is_regular_file();
  }
  // The two are the pictures of fingers 1 and 3; finger 2's directory is not a regular file and
  // does not count.
  EXPECT_EQ(files, 2);
}

// A full disk in the middle of a save: the earlier picture stays whole, one line says so.
TEST_F(NailPhotosTest, AFullDiskKeepsTheEarlierPictureAndLogsOneLine) {
  const Image red = picture(Image::argb(255, 50, 60, 70));
  const std::array finger{2};
  ASSERT_TRUE(NailPhotos::save(red, finger));
  // The 120,000 varied pixels pack to far more than the 4096 bytes allowed below, so the write
  // breaks off partway.
  Image big{400, 300, std::vector<std::uint32_t>(400 * 300)};
  for (std::size_t i = 0; i < big.pixels.size(); ++i) {
    big.pixels[i] = Image::argb(255, i & 0xff, (i >> 8) & 0xff, (i * 7) & 0xff);  // hard to pack
  }
  const std::size_t linesBefore = logLines().size();
  {
    // The limit lives in its own block, so it is lifted again before the files are checked.
    engine::testing::FileSizeLimit limit(4096);
    EXPECT_FALSE(NailPhotos::save(big, finger));
  }
  EXPECT_EQ(logLines().size(), linesBefore + 1);
  forgetCache();
  EXPECT_EQ(onDisk(2).pixels, red.pixels);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(writableDirectory())) {
    files += entry.is_regular_file();
  }
  EXPECT_EQ(files, 1);  // no temporary left behind
}

}  // namespace
