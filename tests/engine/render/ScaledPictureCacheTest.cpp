#include <gtest/gtest.h>

#include "PixelFixtures.h"
#include "render/PixmanCanvas.h"
#include "render/ScaledPictureCache.h"

namespace engine {
namespace {

using test::filledImage;

constexpr int kWidth = 96, kHeight = 80;

// Colours that differ from pixel to pixel; every seventh pixel half transparent if asked.
Image picture(int w, int h, bool seeThrough) {
  Image img = filledImage(w, h, 0);
  for (int i = 0; i < w * h; ++i) {
    const std::uint8_t a = seeThrough && i % 7 == 0 ? 128 : 255;
    img.pixels[i] = Image::argb(a, std::uint8_t(i * 37 % (a + 1)), std::uint8_t(i * 11 % (a + 1)),
                                std::uint8_t(i % (a + 1)));
  }
  return img;
}

struct Draw {
  const char* name;
  bool seeThrough;
  Color4B color;
  AffineTransform place;
  bool clipped;
};

// One frame: cleared, the picture drawn squeezed, within a rectangle when `clipped`.
void frame(PixmanCanvas& canvas, const Image& pic, const Draw& d) {
  canvas.clearLater({10, 20, 30, 255});
  if (d.clipped) canvas.pushClip({{2, 3}, {90, 3}, {90, 75}, {2, 75}});
  canvas.drawImage(pic, {0, 0, float(pic.width), float(pic.height)}, d.place, d.color,
                   BlendFunc::alphaPremultiplied());
  if (d.clipped) canvas.popClip();
  canvas.settle();
}

// Frame after frame a kept placement gives the bytes a canvas that filters it afresh gives,
// and a picture whose pixels change is filtered again.
TEST(ScaledPictureCache, KeptFramesMatchFreshlyFilteredOnes) {
  const AffineTransform squeezed{1.5f, 0, 0, 1, 0, 0};
  const AffineTransform shifted{1.3f, 0, 0, 0.9f, 3.25f, 2.5f};
  const Draw draws[] = {
      {"Opaque", false, {255, 255, 255, 255}, squeezed, false},
      {"SeeThroughTinted", true, {200, 180, 255, 160}, shifted, false},
      {"OpaqueClipped", false, {255, 255, 255, 255}, shifted, true},
  };
  for (const Draw& d : draws) {
    Image pic = picture(64, kHeight, d.seeThrough);
    Image kept = filledImage(kWidth, kHeight, 0);
    PixmanCanvas canvas(kept, {float(kWidth), float(kHeight)});
    for (int f = 0; f < 5; ++f) {
      if (f == 3) {
        pic.pixels[100] ^= 0x00ffffffu;
        pic.pixelsChanged();
      }
      frame(canvas, pic, d);
      Image fresh = filledImage(kWidth, kHeight, 0);
      PixmanCanvas once(fresh, {float(kWidth), float(kHeight)});
      frame(once, pic, d);
      EXPECT_EQ(kept.pixels, fresh.pixels) << d.name << " frame " << f;
    }
  }
}

TEST(ScaledPictureCache, KeepsFromTheSecondFrameAndDropsWhatALastFrameDidNotDraw) {
  const Image pic = picture(64, 64, false);
  const PixelTransform toSource{0.5, 0, 0, 1, 0, 0};
  const auto key = ScaledPictureCache::keyFor(pic, {0, 0, 64, 64}, toSource, ~0u, {0, 0, 128, 64});
  ScaledPictureCache cache;
  EXPECT_EQ(cache.use(key).picture, nullptr);
  EXPECT_EQ(cache.use(key).picture, nullptr) << "twice in one frame is not kept yet";
  cache.nextFrame();
  const ScaledPictureCache::Hit built = cache.use(key);
  ASSERT_NE(built.picture, nullptr);
  EXPECT_TRUE(built.fresh);
  EXPECT_EQ(built.picture->width, 128);
  cache.nextFrame();
  EXPECT_FALSE(cache.use(key).fresh);
  cache.nextFrame();
  cache.nextFrame();
  EXPECT_EQ(cache.size(), 0u);

  const auto small = ScaledPictureCache::keyFor(pic, {0, 0, 8, 8}, toSource, ~0u, {0, 0, 16, 8});
  cache.use(small);
  cache.nextFrame();
  EXPECT_EQ(cache.use(small).picture, nullptr) << "small pictures are filtered every time";
}

}  // namespace
}  // namespace engine
