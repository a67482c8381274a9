/*
 * Draws sprites into a RenderTexture and checks the resulting pixels, then saves textures as PNG
 * files and reads them back. Drawing goes between begin or beginWithClear and end, with visitNode
 * for each node in painting order, and getImage gives the result. The save tests share the
 * fixture's writable directory and log: a refused or failed save has to return false, and a failed
 * one must leave the earlier file as it was.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "EngineTest.h"
#include "FileSizeLimit.h"
#include "PixelFixtures.h"
#include "platform/FileUtils.h"
#include "platform/PngDecoder.h"
#include "render/PixmanCanvas.h"
#include "render/RenderTexture.h"
#include "scene/Scene.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kBlue = 0xff0000ffu, kRed = 0xffff0000u;

class RenderTextureTest : public testing::EngineTest {
 protected:
  // A sprite with its lower-left corner at `at`.
  static RefPtr<Sprite> spriteAt(Image image, Vec2 at) {
    RefPtr<Sprite> sprite = test::spriteOf(std::move(image));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(at);
    return sprite;
  }
  Image loadBack(const std::string& name) {
    Image image;
    std::string reason;
    // An unreadable file leaves the image as constructed, so the caller's comparison is what
    // reports the failure.
    const auto bytes = FileUtils::readFile(context().files().writableDirectory() + name);
    if (bytes) PngDecoder::decode(*bytes, image, reason);
    return image;
  }
};

TEST_F(RenderTextureTest, ClearSetsEveryPixel) {
  RefPtr<RenderTexture> rt = RenderTexture::create(8, 4);
  ASSERT_TRUE(rt);
  // The four-argument form takes channels from 0 to 1, while the braced colour used below takes
  // bytes from 0 to 255.
  rt->clear(1, 0, 0, 1);
  for (std::uint32_t p : rt->getImage().pixels) EXPECT_EQ(p, kRed);
  rt->clear({0, 0, 0, 0});
  for (std::uint32_t p : rt->getImage().pixels) EXPECT_EQ(p, 0u);
}

TEST_F(RenderTextureTest, BeginWithClearClearsWhatTheDrawingLeaves) {
  RefPtr<RenderTexture> rt = RenderTexture::create(8, 4);
  rt->clear(0, 0, 1, 1);
  // Nothing is drawn in this pass, so the clear alone has to replace the blue.
  rt->beginWithClear(1, 0, 0, 1);
  rt->end();
  for (std::uint32_t p : rt->getImage().pixels) EXPECT_EQ(p, kRed);
  RefPtr<Sprite> whole = spriteAt(test::filledImage(8, 4, kBlue), {0, 0});
  RefPtr<Sprite> corner = spriteAt(test::filledImage(2, 2, kBlue), {0, 0});
  rt->beginWithClear(0, 0, 0, 0);
  rt->visitNode(whole.get());
  rt->end();
  for (std::uint32_t p : rt->getImage().pixels) EXPECT_EQ(p, kBlue);
  rt->beginWithClear(1, 0, 0, 1);
  rt->visitNode(corner.get());
  rt->end();
  // The 2 × 2 corner sits at the bottom left in design space, which is rows 2 and 3 of this 4-row
  // image; the far corner keeps the clear colour.
  EXPECT_EQ(rt->getImage().at(0, 3), kBlue);
  EXPECT_EQ(rt->getImage().at(7, 0), kRed);
}

TEST_F(RenderTextureTest, NodesDrawWithTheirOwnTransformOnly) {
  RefPtr<RenderTexture> rt = RenderTexture::create(8, 8);
  RefPtr<Node> parent = Node::create();
  // If the parent counted, the sprite's corner would land at 100 + 3 × 1 = 103, far outside the
  // 8-pixel target.
  parent->setPosition(100, 100);
  parent->setScale(3);
  RefPtr<Sprite> sprite = spriteAt(test::filledImage(2, 2, kBlue), {1, 1});
  parent->addChild(sprite.get());
  rt->beginWithClear(0, 0, 0, 0);
  rt->visitNode(sprite.get());
  rt->end();
  const Image& image = rt->getImage();
  // Design (1, 1)–(3, 3) of an 8-pixel-high target: rows 5–6, columns 1–2.
  EXPECT_EQ(image.at(1, 6), kBlue);
  EXPECT_EQ(image.at(2, 5), kBlue);
  EXPECT_EQ(image.at(0, 7), 0u);
  EXPECT_EQ(image.at(3, 4), 0u);
}

TEST_F(RenderTextureTest, DisplaySpriteShowsThePictureUprightAroundThePosition) {
  RefPtr<RenderTexture> rt = RenderTexture::create(4, 2);
  // Top row red, bottom row blue, drawn as a picture: no flip anywhere.
  rt->begin();
  rt->visitNode(
      spriteAt(test::imageFromRows(4, {kRed, kRed, kRed, kRed, kBlue, kBlue, kBlue, kBlue}), {0, 0})
          .get());
  rt->end();
  EXPECT_EQ(rt->getImage().at(0, 0), kRed);
  EXPECT_EQ(rt->getImage().at(0, 1), kBlue);

  rt->setPosition(10, 10);
  // Opaque pixels look the same whether or not alpha is multiplied in again, so the pixel checks
  // below hold with this blend too.
  rt->getSprite()->setBlendFunc(BlendFunc::alphaNonPremultiplied());
  EXPECT_EQ(rt->getSprite()->getBlendFunc(), BlendFunc::alphaNonPremultiplied());
  Image screen = test::filledImage(20, 20, 0);
  PixmanCanvas canvas(screen, {20, 20});
  rt->visit(canvas, AffineTransform::identity());
  // The picture spans design (8, 9)–(12, 11): rows 9 (top, red) and 10 (blue).
  EXPECT_EQ(screen.at(8, 9), kRed);
  EXPECT_EQ(screen.at(11, 10), kBlue);
  EXPECT_EQ(screen.at(7, 9), 0u);
  EXPECT_EQ(screen.at(8, 11), 0u);
}

TEST_F(RenderTextureTest, RefusesBadSizes) {
  // One side is bad in each call and the other is fine, so each limit is tested by itself.
  EXPECT_FALSE(RenderTexture::create(0, 5));
  EXPECT_FALSE(RenderTexture::create(5, kMaxImageSide + 1));
  EXPECT_TRUE(logContains("RenderTexture"));
}

// Base, then object, then the mask with (ZERO, ONE_MINUS_SRC_ALPHA) writing alpha only: where the
// mask is opaque the composition becomes transparent, its colours are kept elsewhere.
TEST_F(RenderTextureTest, MaskCompositionCutsAlphaOnly) {
  RefPtr<RenderTexture> rt = RenderTexture::create(4, 1);
  RefPtr<Sprite> base = spriteAt(test::filledImage(4, 1, Image::argb(200, 0, 0, 200)), {0, 0});
  RefPtr<Sprite> object = spriteAt(test::filledImage(2, 1, Image::argb(255, 0, 255, 0)), {2, 0});
  RefPtr<Sprite> mask = spriteAt(
      test::imageFromRows(4, {0u, Image::argb(128, 128, 128, 128), 0xffffffffu, 0u}), {0, 0});
  mask->setBlendFunc({gl::ZERO, gl::ONE_MINUS_SRC_ALPHA});

  rt->beginWithClear(0, 0, 0, 0);
  rt->visitNode(base.get());
  rt->visitNode(object.get());
  // Alpha-only writing is canvas state, not part of the mask sprite. It must go on after base and
  // object are drawn, or their colours would be lost, and off again before anything else is drawn.
  rt->canvas()->setAlphaOnly(true);
  rt->visitNode(mask.get());
  rt->canvas()->setAlphaOnly(false);
  rt->end();

  const Image& out = rt->getImage();
  EXPECT_EQ(out.at(0, 0), Image::argb(200, 0, 0, 200));  // transparent mask: unchanged
  const std::uint32_t half = out.at(1, 0);
  // The mask's alpha of 128 leaves a factor of 255 - 128 = 127, so 200 drops to about 100.
  EXPECT_EQ(Image::alphaOf(half), test::mul255(200, 127));
  // Pixels are premultiplied, so the stored blue must fall along with alpha. Left at 200 over an
  // alpha of about 100, it would give roughly 510 here instead of 255.
  EXPECT_NEAR(Image::blueOf(half) * 255.0 / Image::alphaOf(half), 255, 2);  // straight blue kept
  EXPECT_EQ(Image::alphaOf(out.at(2, 0)), 0);                               // opaque mask: gone
  EXPECT_EQ(out.at(3, 0), Image::argb(255, 0, 255, 0));
}

TEST_F(RenderTextureTest, SavedPictureLoadsBackWithTheSamePixels) {
  RefPtr<RenderTexture> rt = RenderTexture::create(3, 2);
  rt->begin();
  // Each alpha is 0 or 255, so converting to straight colour for the PNG and back cannot round
  // anything.
  rt->visitNode(
      spriteAt(test::imageFromRows(3, {kRed, 0u, kBlue, 0xff00ff00u, kRed, 0u}), {0, 0}).get());
  rt->end();
  ASSERT_TRUE(rt->saveToFile("ImagePhoto1.png"));
  const Image loaded = loadBack("ImagePhoto1.png");
  EXPECT_EQ(loaded.width, 3);
  EXPECT_EQ(loaded.height, 2);
  EXPECT_EQ(loaded.pixels, rt->getImage().pixels);
}

TEST_F(RenderTextureTest, NamesOutsideTheWritableDirectoryAreRefused) {
  RefPtr<RenderTexture> rt = RenderTexture::create(2, 2);
  for (const char* name : {"../escape.png", "sub/dir.png", "", ".."}) {
    // Clearing for each name ties the single expected log line to that name.
    clearLog();
    EXPECT_FALSE(rt->saveToFile(name)) << name;
    EXPECT_EQ(logLines().size(), 1u) << name;
  }
}

TEST_F(RenderTextureTest, FailedSaveReportsFailureAndKeepsTheEarlierFile) {
  RefPtr<RenderTexture> rt = RenderTexture::create(2, 2);
  rt->clear({255, 0, 0, 255});
  ASSERT_TRUE(rt->saveToFile("ImagePhoto2.png"));

  RefPtr<RenderTexture> bigger = RenderTexture::create(64, 64);
  bigger->clear({0, 0, 255, 128});
  // Starts as true so that only the save itself can turn it false.
  bool ok = true;
  {
    // A file-size limit fails the write part-way, whoever the user is.
    testing::FileSizeLimit limit(32);
    ASSERT_TRUE(limit.active());
    clearLog();
    ok = bigger->saveToFile("ImagePhoto2.png");
  }

  EXPECT_FALSE(ok);
  EXPECT_TRUE(logContains("ImagePhoto2.png"));
  EXPECT_EQ(loadBack("ImagePhoto2.png").pixels, rt->getImage().pixels);
}

TEST_F(RenderTextureTest, UnwritableDirectoryReportsFailureAndKeepsTheEarlierFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind a privileged user";
  RefPtr<RenderTexture> rt = RenderTexture::create(2, 2);
  rt->clear({255, 0, 0, 255});
  ASSERT_TRUE(rt->saveToFile("ImagePhoto3.png"));
  const std::string dir = context().files().writableDirectory();
  // Without write permission on the directory, no file can be created in it or renamed into place.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  rt->clear({0, 0, 255, 255});
  // This must not be an ASSERT: returning here would skip the next line and leave the directory
  // read-only.
  EXPECT_FALSE(rt->saveToFile("ImagePhoto3.png"));
  fs::permissions(dir, fs::perms::owner_all);
  // The texture has been blue since the last clear, so full red can only come from the first save.
  EXPECT_EQ(Image::redOf(loadBack("ImagePhoto3.png").at(0, 0)), 255);
}

}  // namespace
}  // namespace engine
