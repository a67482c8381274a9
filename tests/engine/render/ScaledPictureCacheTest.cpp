#include <gtest/gtest.h>

#include <iterator>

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

// A picture painted a little between frames (a render texture under a brush) keeps its
// placement: only what the paint reaches is filtered again, and the frames still match fresh
// filtering wherever the paint lands (inside the part drawn, on its edges, outside it).
TEST(ScaledPictureCache, PaintedPicturesMatchFreshlyFilteredOnes) {
  struct Stroke {
    float x, y, w, h, turn;
    BlendFunc blend;
  };
  const BlendFunc erase{gl::ZERO, gl::ZERO};
  const Stroke strokes[] = {
      {20, 30, 6, 5, 0, erase},
      {22, 31, 5, 9, 35, erase},
      {0, 0, 3, 4, 0, erase},
      {60, 70, 4, 10, 10, BlendFunc::alphaPremultiplied()},
      {2, 50, 3, 3, 0, erase},
      {40, 74, 8, 6, 0, erase},
      {10, 20, 2, 2, 0, BlendFunc::alphaPremultiplied()},
  };
  const PixelBox part{4, 6, 52, 70};  // the source rectangle drawn
  Image pic = picture(64, kHeight, true);
  PixmanCanvas painter(pic, {64, float(kHeight)});
  auto draw = [&](PixmanCanvas& canvas) {
    canvas.clearLater({10, 20, 30, 255});
    canvas.drawImage(pic, {float(part.x), float(part.y), float(part.width), float(part.height)},
                     {1.3f, 0, 0, 0.9f, 3.25f, 2.5f}, {255, 255, 255, 255},
                     BlendFunc::alphaPremultiplied());
    canvas.settle();
  };
  Image kept = filledImage(kWidth, kHeight, 0);
  PixmanCanvas canvas(kept, {float(kWidth), float(kHeight)});
  for (int f = 0; f < 3 + int(std::size(strokes)); ++f) {
    if (f >= 3) {
      const Stroke& s = strokes[f - 3];
      const AffineTransform at =
          AffineTransform::translation(s.x, s.y) * AffineTransform::rotationClockwise(s.turn);
      painter.fillRect({s.w, s.h}, at, {200, 40, 90, 255}, s.blend);
      ASSERT_NE(pic.lastChange.from, 0u) << "a painted rectangle is known";
    }
    draw(canvas);
    Image fresh = filledImage(kWidth, kHeight, 0);
    PixmanCanvas once(fresh, {float(kWidth), float(kHeight)});
    draw(once);
    EXPECT_EQ(kept.pixels, fresh.pixels) << "frame " << f;
  }
}

// The pixels a changed rectangle reaches: its texels' neighbours through the map, and the
// box's ends where it touches the picture's edges.
TEST(ScaledPictureCache, AChangeReachesTheNeighbourhoodOfItsTexels) {
  const Image pic = picture(64, 64, false);
  const PixelTransform toSource{0.5, 0, 0, 1, 0, 0};
  const auto key = ScaledPictureCache::keyFor(pic, {0, 0, 64, 64}, toSource, ~0u, {0, 0, 128, 64});
  const PixelBox inner = ScaledPictureCache::reach(key, 10, 20, 12, 22);
  EXPECT_LE(inner.x, 17);
  EXPECT_GE(inner.right(), 25);
  EXPECT_LE(inner.y, 18);
  EXPECT_GE(inner.bottom(), 23);
  EXPECT_LT(inner.width, 16);
  EXPECT_LT(inner.height, 10);
  const PixelBox edge = ScaledPictureCache::reach(key, 60, 0, 64, 2);
  EXPECT_EQ(edge.right(), 128);
  EXPECT_EQ(edge.y, 0);
  EXPECT_TRUE(ScaledPictureCache::reach(key, 70, 0, 80, 4).empty()) << "outside the source";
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
  // Frames that need none of its pixels (redrawn only where they changed) keep it.
  for (int i = 0; i < 3; ++i) {
    cache.nextFrame();
    cache.keep(key);
  }
  cache.nextFrame();
  EXPECT_EQ(cache.use(key).picture, built.picture);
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
