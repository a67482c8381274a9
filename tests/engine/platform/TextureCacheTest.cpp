/*
 * Checks the cache that turns image files, or bytes in memory, into shared textures found by key.
 * The fixture writes pictures into a temporary asset directory, the cache loads them through
 * FileUtils, and reports of missing files gather in one vector. The tests cover single loading,
 * failures, eviction by reference count and recent use, and preloading on several threads.
 * Preloading is held to one rule: a caller who then asks for the pictures one by one must see the
 * same pixels, log lines and reports as without it.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "PlatformFixtures.h"
#include "TempDir.h"
#include "platform/FileUtils.h"
#include "platform/TextureCache.h"

using engine::Image;
using engine::RefPtr;
using engine::Texture2D;
using engine::TextureCache;
using engine::testing::LogCapture;
using engine::testing::TempDir;
using fixtures::RawPng;

namespace {

// Colour type 2 is plain RGB, three bytes a pixel, so the six bytes are one red pixel and one
// green one.
std::vector<std::uint8_t> twoByOnePng() {
  RawPng png;
  png.width = 2;
  png.colorType = 2;
  png.rows = {255, 0, 0, 0, 255, 0};
  return png.bytes();
}

// Members are built in the order they are declared, which matters here: files takes the paths of
// both directories and cache takes files. Moving cache or files up would hand them objects not yet
// built.
class TextureCacheTest : public testing::Test {
 protected:
  TextureCacheTest() : files(assets.path(), writable.path()), cache(files) {
    assets.write("Chinese(Simplified).png", twoByOnePng());
    // The PNG signature is there but no valid chunk follows, so the file is found and then fails
    // to decode.
    assets.write("broken.png", "\x89PNG\r\n\x1a\n not really");
    files.setMissingFileObserver([this](const std::string& name) { missing.push_back(name); });
  }
  TempDir assets;
  TempDir writable;
  engine::FileUtils files;
  TextureCache cache;
  std::vector<std::string> missing;
};

}  // namespace

TEST_F(TextureCacheTest, LoadsOnceAndReturnsTheSamePointer) {
  Texture2D* first = cache.addImage("Chinese(Simplified).png");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->pixelsWide(), 2);
  // The second pixel is green, which shows that pixels are read in row order with red, green and
  // blue in their places.
  EXPECT_EQ(first->image().at(1, 0), Image::argb(255, 0, 255, 0));
  EXPECT_EQ(first->name(), "Chinese(Simplified).png");
  // The new contents are no picture at all, so reading the file again would give null instead of
  // the first pointer.
  assets.write("Chinese(Simplified).png", "changed on disk, still cached");
  EXPECT_EQ(cache.addImage("Chinese(Simplified).png"), first);
  EXPECT_EQ(cache.textureForKey("Chinese(Simplified).png"), first);
}

TEST_F(TextureCacheTest, MissingFileIsNullWithOneLogLineAndAReport) {
  LogCapture logs;
  EXPECT_EQ(cache.addImage("nothing here.png"), nullptr);
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_NE(logs.lines()[0].find("\"nothing here.png\""), std::string::npos);
  EXPECT_NE(logs.lines()[0].find("not found"), std::string::npos);
  EXPECT_EQ(missing, std::vector<std::string>{"nothing here.png"});
  // A failure leaves no entry behind.
  EXPECT_EQ(cache.size(), 0u);
}

TEST_F(TextureCacheTest, UndecodableFileIsNullWithOneLogLineNamingTheReason) {
  LogCapture logs;
  EXPECT_EQ(cache.addImage("broken.png"), nullptr);
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_NE(logs.lines()[0].find("\"broken.png\""), std::string::npos);
  // The file exists, so a decoding failure is logged but not reported as missing.
  EXPECT_TRUE(missing.empty());
}

TEST_F(TextureCacheTest, RemovingKeepsTexturesAHolderRetains) {
  // The RefPtr adds a reference of its own, so the texture outlives its removal from the cache.
  RefPtr<Texture2D> held = cache.addImage("Chinese(Simplified).png");
  cache.removeAllTextures();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.textureForKey("Chinese(Simplified).png"), nullptr);
  EXPECT_EQ(held->pixelsWide(), 2);  // still alive through the holder
  Texture2D* reloaded = cache.addImage("Chinese(Simplified).png");
  ASSERT_NE(reloaded, nullptr);
  // Because the old texture is still alive, its address cannot be used again, and a different
  // pointer proves a fresh load.
  EXPECT_NE(reloaded, held.get());
  cache.removeTextureForKey("Chinese(Simplified).png");
  EXPECT_EQ(cache.textureForKey("Chinese(Simplified).png"), nullptr);
}

// Pictures nothing shows stay for later within the budget; beyond it the least recently used go,
// and a picture something holds is never dropped.
TEST_F(TextureCacheTest, TrimmingDropsTheLeastRecentlyUsedUnheldPicturesBeyondTheBudget) {
  // One picture counts as 16 pixels of 4 bytes, 64 bytes.
  const std::size_t picture = 4 * 4 * sizeof(std::uint32_t);
  auto square = [] { return Image{4, 4, std::vector<std::uint32_t>(16, 0xff000000u)}; };
  for (const char* key : {"a", "b", "c", "d"}) cache.addImage(key, square());
  RefPtr<Texture2D> held = cache.textureForKey("a");
  cache.addImage(std::string("b"));  // b used again: c is now the oldest unheld one
  // b, c and d make 192 bytes; a is held outside the cache and does not count as unused.
  EXPECT_EQ(cache.unusedBytes(), 3 * picture);
  cache.trimUnused(3 * picture);
  EXPECT_EQ(cache.size(), 4u);  // within the budget: nothing goes
  // With a budget of 64 bytes, c goes first (192 to 128), then d (128 to 64), and b just fits.
  cache.trimUnused(picture);
  EXPECT_NE(cache.textureForKey("a"), nullptr);  // held
  EXPECT_NE(cache.textureForKey("b"), nullptr);  // the most recently used
  EXPECT_EQ(cache.textureForKey("c"), nullptr);
  EXPECT_EQ(cache.textureForKey("d"), nullptr);
  EXPECT_EQ(cache.unusedBytes(), picture);
  // A budget of zero drops b as well, but not the held a.
  cache.trimUnused(0);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.textureForKey("a"), held.get());
}

TEST_F(TextureCacheTest, ImagesFromMemoryAreCachedUnderTheirKey) {
  const auto bytes = twoByOnePng();
  // The key is only a name here: the bytes are passed in and no file called fire.plist exists.
  Texture2D* texture = cache.addImageFromMemory("fire.plist", bytes);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(cache.textureForKey("fire.plist"), texture);
  LogCapture logs;
  EXPECT_EQ(cache.addImageFromMemory("bad.plist", std::vector<std::uint8_t>{1, 2, 3}), nullptr);
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_NE(logs.lines()[0].find("\"bad.plist\""), std::string::npos);
}

TEST_F(TextureCacheTest, PicturesSavedInTheWritableDirectoryLoadByFullPath) {
  writable.write("ImagePhoto1.png", twoByOnePng());
  // The directory is joined to the name without a separator, so it has to end in one.
  EXPECT_NE(cache.addImage(files.writableDirectory() + "ImagePhoto1.png"), nullptr);
}

namespace {

// Loads names one by one (after a preload of them all when threads > 1) and records what a
// caller sees: the pictures' first pixels, the log lines and the missing-file reports.
struct LoadRecord {
  std::vector<std::uint32_t> firstPixels;  // 0 for a null texture
  std::vector<std::string> logLines;
  std::vector<std::string> missing;
};

}  // namespace

// Adds a one-pixel blue picture to the fixture, so that two different files can be decoded at
// once.
class TextureCachePreloadTest : public TextureCacheTest {
 protected:
  TextureCachePreloadTest() {
    RawPng blue;
    blue.colorType = 2;
    blue.rows = {0, 0, 255};
    assets.write("blue.png", blue.bytes());
  }
  // Runs the same list through a new cache with the given number of threads. The list mixes good,
  // missing, broken and repeated names, so a preload that loses, doubles or reorders a report
  // changes the record.
  LoadRecord load(unsigned threads) {
    const std::vector<std::string> names = {"Chinese(Simplified).png", "nothing here.png",
                                            "broken.png", "blue.png", "Chinese(Simplified).png",
                                            "gone too.png"};
    TextureCache fresh(files);
    fresh.setDecodeThreads(threads);
    // The observer keeps appending to the fixture's vector, so entries of an earlier run have to
    // go first.
    missing.clear();
    LoadRecord record;
    // Capturing starts before the preload, so a line logged by the preload itself would show up as
    // a difference.
    LogCapture logs;
    fresh.preload(names);
    for (const std::string& name : names) {
      Texture2D* texture = fresh.addImage(name);
      record.firstPixels.push_back(texture ? texture->image().at(0, 0) : 0u);
    }
    record.logLines = logs.lines();
    record.missing = missing;
    return record;
  }
};

TEST_F(TextureCachePreloadTest, SeesTheSameAsLoadingOneByOne) {
  const LoadRecord alone = load(1);
  // The two missing files and the broken one log a line each; the good pictures log nothing.
  ASSERT_EQ(alone.logLines.size(), 3u);
  EXPECT_EQ(alone.missing, (std::vector<std::string>{"nothing here.png", "gone too.png"}));
  for (unsigned threads : {2u, 4u}) {
    const LoadRecord together = load(threads);
    EXPECT_EQ(together.firstPixels, alone.firstPixels) << threads;
    // The order has to match too, even though the threads may finish in any order.
    EXPECT_EQ(together.logLines, alone.logLines) << threads;
    EXPECT_EQ(together.missing, alone.missing) << threads;
  }
}

TEST_F(TextureCachePreloadTest, CachesWhatDecodesAndReportsNothingItself) {
  cache.setDecodeThreads(3);
  LogCapture logs;
  const std::vector<std::string> names = {"broken.png", "blue.png", "nothing here.png",
                                          "Chinese(Simplified).png"};
  cache.preload(names);
  // Failures stay silent here. They are told when addImage() asks for the name, otherwise they
  // would be told twice or for pictures nobody uses.
  EXPECT_TRUE(logs.lines().empty());
  EXPECT_TRUE(missing.empty());
  EXPECT_EQ(cache.size(), 2u);
  ASSERT_NE(cache.textureForKey("blue.png"), nullptr);
  EXPECT_EQ(cache.textureForKey("blue.png")->image().at(0, 0), Image::argb(255, 0, 0, 255));
  EXPECT_EQ(cache.textureForKey("broken.png"), nullptr);
}

TEST_F(TextureCachePreloadTest, OneThreadLeavesEveryLoadToAddImage) {
  cache.setDecodeThreads(1);
  const std::vector<std::string> names = {"blue.png", "Chinese(Simplified).png"};
  // With one thread the preload does nothing, and each picture is loaded when it is first asked
  // for.
  cache.preload(names);
  EXPECT_EQ(cache.size(), 0u);
}
