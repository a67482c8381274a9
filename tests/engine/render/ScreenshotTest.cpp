/*
 * Saves small pictures as PNG files in a temporary folder and checks both the result and the
 * damage a failure may do. The fixture gives each test its own folder and a log capture. Success
 * is judged by reading the pixels back, failure by the return value together with the log lines or
 * what is left in the folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "FileSizeLimit.h"
#include "LogCapture.h"
#include "PixelFixtures.h"
#include "TempDir.h"
#include "render/Screenshot.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ScreenshotTest : public ::testing::Test {
 protected:
  static std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void writeEarlierFile(const fs::path& path) { std::ofstream(path) << "earlier picture"; }

  testing::TempDir folder_;
  // Initialised from folder_, so it has to stay declared after it.
  const fs::path dir_{folder_.path()};
  testing::LogCapture log_;
};

// Two opaque pixels, a half-transparent one and a transparent one.
Image samplePicture() {
  // Colours are stored multiplied by alpha: red 200 at alpha 128 becomes 200 × 128 / 255, about
  // 100.
  return test::imageFromRows(
      2, {Image::argb(255, 255, 0, 0), Image::argb(255, 0, 0, 255),
          Image::argb(128, test::mul255(200, 128), test::mul255(100, 128), 0), 0});
}

TEST_F(ScreenshotTest, SavedPictureReadsBackWithStraightAlpha) {
  const fs::path path = dir_ / "frame.png";
  ASSERT_TRUE(Screenshot::save(samplePicture(), path.string()));
  int w = 0, h = 0;
  std::vector<test::Rgba> rgba;
  ASSERT_TRUE(test::readPngRgba(path.string(), w, h, rgba));
  ASSERT_EQ(w, 2);
  ASSERT_EQ(h, 2);
  EXPECT_EQ(rgba[0], (test::Rgba{255, 0, 0, 255}));
  EXPECT_EQ(rgba[1], (test::Rgba{0, 0, 255, 255}));
  EXPECT_EQ(rgba[2].a, 128);
  // Dividing the alpha out again loses a little: 100 × 255 / 128 is about 199, hence the tolerance
  // of 1.
  EXPECT_NEAR(rgba[2].r, 200, 1);
  EXPECT_NEAR(rgba[2].g, 100, 1);
  EXPECT_EQ(rgba[3].a, 0);
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(ScreenshotTest, MissingDirectoryFailsWithOneLogLine) {
  const fs::path path = dir_ / "missing" / "frame.png";
  EXPECT_FALSE(Screenshot::save(samplePicture(), path.string()));
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_NE(log_.lines()[0].find(path.string()), std::string::npos);
}

TEST_F(ScreenshotTest, FailedWriteLeavesTheEarlierFileIntact) {
  const fs::path path = dir_ / "frame.png";
  writeEarlierFile(path);
  bool saved_ok = true;
  {
    // A file-size limit makes the write fail part-way, even for a privileged user.
    testing::FileSizeLimit limit(16);
    ASSERT_TRUE(limit.active());
    saved_ok = Screenshot::save(test::filledImage(64, 64, 0xff336699u), path.string());
  }
  // Checked after the block, when the limit object is gone.
  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(contents(path), "earlier picture");
  // A count of one means no half-written second file stayed beside the earlier one.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(ScreenshotTest, UnwritableDirectoryFailsAndKeepsTheEarlierFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind a privileged user";
  const fs::path path = dir_ / "frame.png";
  writeEarlierFile(path);
  // Without write permission on the folder no entry can be created in it, though the existing file
  // could still be opened and overwritten.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(Screenshot::save(samplePicture(), path.string()));
  EXPECT_EQ(contents(path), "earlier picture");
}

TEST_F(ScreenshotTest, EmptyPictureIsRefused) {
  EXPECT_FALSE(Screenshot::save(Image{}, (dir_ / "empty.png").string()));
  EXPECT_EQ(log_.lines().size(), 1u);
}

}  // namespace
}  // namespace engine
