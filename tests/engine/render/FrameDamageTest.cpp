#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "PixelFixtures.h"
#include "render/FrameDamage.h"
#include "render/PixmanCanvas.h"

namespace engine {
namespace {

using test::filledImage;

constexpr int kSide = 80;
constexpr std::uint32_t kMarker = 0xff13579bu;
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr std::int64_t kAll = std::int64_t(kSide) * kSide;

Image patterned(int width, int height, unsigned seed, bool opaque) {
  Image image = filledImage(width, height, 0);
  for (int i = 0; i < width * height; ++i) {
    const unsigned a = opaque ? 255 : (i * 7 + seed) % 2 ? 220 : 60;
    const unsigned v = (i * (seed + 3)) % 256;
    image.pixels[i] =
        Image::argb(std::uint8_t(a), std::uint8_t(v * a / 255),
                    std::uint8_t((v * 5 + seed) % 256 * a / 255), std::uint8_t(90 * a / 255));
  }
  return image;
}

// The pictures a frame draws: a squeezed background (kept by the scaled-picture cache), a face,
// a dot, a render texture being painted and a picture that may be freed.
struct Pictures {
  Image back = patterned(100, 90, 1, true);
  Image face = patterned(20, 16, 2, false);
  Image dot = patterned(6, 6, 3, false);
  Image paint = patterned(40, 30, 4, false);
  std::unique_ptr<Image> loose = std::make_unique<Image>(patterned(10, 10, 5, false));
};

using Frame = std::function<void(Canvas&, Pictures&)>;

void draw(Canvas& c, const Image& image, const AffineTransform& at, Color4B color = kWhite) {
  c.drawImage(image, {0, 0, float(image.width), float(image.height)}, at, color,
              BlendFunc::alphaPremultiplied());
}

void background(Canvas& c, Pictures& p) { draw(c, p.back, AffineTransform::scaling(0.8f, 0.89f)); }
void face(Canvas& c, Pictures& p) { draw(c, p.face, {1.3f, 0, 0, 1.2f, 20.5f, 30}); }
void dot(Canvas& c, Pictures& p, float x) { draw(c, p.dot, AffineTransform::translation(x, 50)); }

// The dot at x inside a clip.
Frame clippedDot(std::vector<Vec2> clip, float x) {
  return [=](Canvas& c, Pictures& p) {
    c.pushClip(clip);
    dot(c, p, x);
    c.popClip();
  };
}

Frame scene(std::function<void(Canvas&, Pictures&)> middle = {}, float dotX = 60) {
  return [=](Canvas& c, Pictures& p) {
    background(c, p);
    face(c, p);
    if (middle) middle(c, p);
    dot(c, p, dotX);
  };
}

// The most pixels the damage of a box of w × h pixels covers: whole tiles.
constexpr std::int64_t tiles(int w, int h) {
  constexpr int t = FrameDamage::kTile;
  return std::int64_t((w + t - 2) / t + 1) * ((h + t - 2) / t + 1) * t * t;
}

struct DamageCase {
  const char* name;
  Frame first, second;
  std::function<void(Pictures&)> between;  // what changes between the frames
  std::int64_t mostRedrawn;                // kAll: the whole frame
  Color4B secondClear = {0, 0, 0, 255};
  int secondSide = kSide;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

AffineTransform turned(float degrees, float x, float y) {
  AffineTransform t = AffineTransform::rotationClockwise(degrees);
  t.tx = x;
  t.ty = y;
  return t;
}

const DamageCase kDamageCases[] = {
    {"SameFrameRedrawsNothing", scene(), scene(), {}, 0},
    {"MovedSprite", scene({}, 60), scene({}, 63), {}, tiles(12, 8)},
    {"PaintedInPlace",
     scene([](Canvas& c, Pictures& p) { draw(c, p.paint, AffineTransform::scaling(1.5f, 1.5f)); }),
     scene([](Canvas& c, Pictures& p) { draw(c, p.paint, AffineTransform::scaling(1.5f, 1.5f)); }),
     [](Pictures& p) {
       for (int y = 10; y < 12; ++y) {
         for (int x = 20; x < 22; ++x) p.paint.at(x, y) = 0xff00ff00u;
       }
       p.paint.pixelsChangedWithin(20, 10, 2, 2);
     },
     tiles(12, 12)},
    {"AppearsInTheMiddle",
     scene(),
     scene([](Canvas& c, Pictures& p) { draw(c, p.dot, AffineTransform::translation(30, 20)); }),
     {},
     tiles(10, 10)},
    {"DisappearsFromTheMiddle",
     scene([](Canvas& c, Pictures& p) { draw(c, p.dot, AffineTransform::translation(30, 20)); }),
     scene(),
     {},
     tiles(10, 10)},
    {"TurnedSpriteTurns",
     scene([](Canvas& c, Pictures& p) { draw(c, p.face, turned(30, 40, 10)); }),
     scene([](Canvas& c, Pictures& p) { draw(c, p.face, turned(35, 40, 10)); }),
     {},
     2 * tiles(30, 30)},
    // The damage cuts a turned picture's rows: they give the bytes the whole rows give.
    {"MovedSpriteOverATurnedPicture",
     [](Canvas& c, Pictures& p) {
       background(c, p);
       draw(c, p.paint, turned(33, 8, 40));
       dot(c, p, 30);
     },
     [](Canvas& c, Pictures& p) {
       background(c, p);
       draw(c, p.paint, turned(33, 8, 40));
       dot(c, p, 33);
     },
     {},
     tiles(12, 8)},
    {"ScaledSpriteGrows",
     scene([](Canvas& c, Pictures& p) {
       draw(c, p.face, {1.1f, 0, 0, 1.1f, 5, 5});
     }),
     scene([](Canvas& c, Pictures& p) {
       draw(c, p.face, {1.15f, 0, 0, 1.1f, 5, 5});
     }),
     {},
     2 * tiles(26, 21)},
    {"FillMoves",
     scene([](Canvas& c, Pictures&) {
       c.fillRect({5, 5}, AffineTransform::translation(20, 3), {0, 0, 200, 100},
                  BlendFunc::alphaPremultiplied());
     }),
     scene([](Canvas& c, Pictures&) {
       c.fillRect({5, 5}, AffineTransform::translation(21, 3), {0, 0, 200, 100},
                  BlendFunc::alphaPremultiplied());
     }),
     {},
     2 * tiles(8, 8)},
    {"InvisibleSpriteMoves",
     scene([](Canvas& c, Pictures& p) {
       draw(c, p.face, {}, {255, 255, 255, 0});
     }),
     scene([](Canvas& c, Pictures& p) {
       draw(c, p.face, AffineTransform::translation(9, 9), {255, 255, 255, 0});
     }),
     {},
     0},
    {"TintChanges",
     scene([](Canvas& c, Pictures& p) {
       draw(c, p.dot, {}, {255, 0, 0, 255});
     }),
     scene([](Canvas& c, Pictures& p) {
       draw(c, p.dot, {}, {255, 0, 0, 128});
     }),
     {},
     tiles(9, 9)},
    // The same picture rectangle and place, other pixels at the same address.
    {"PictureFreedAndReplaced",
     scene([](Canvas& c, Pictures& p) { draw(c, *p.loose, AffineTransform::translation(50, 5)); }),
     scene([](Canvas& c, Pictures& p) { draw(c, *p.loose, AffineTransform::translation(50, 5)); }),
     [](Pictures& p) {
       p.loose.reset();
       p.loose = std::make_unique<Image>(patterned(10, 10, 9, false));
     },
     tiles(12, 12)},
    // A clip kept the same around a moving dot is no reason to redraw everything.
    {"SameClipAroundAMove",
     scene(clippedDot({{2, 2}, {30, 2}, {30, 30}, {2, 30}}, 10)),
     scene(clippedDot({{2, 2}, {30, 2}, {30, 30}, {2, 30}}, 12)),
     {},
     2 * tiles(8, 8)},
    // One clip for another: only what the two clips let through is drawn again.
    {"ClipChangesInTheMiddle",
     scene(clippedDot({{2, 2}, {30, 2}, {30, 30}, {2, 30}}, 10)),
     scene(clippedDot({{2, 2}, {31, 2}, {25, 30}, {2, 30}}, 10)),
     {},
     2 * tiles(32, 31)},
    {"ClipAppearsInTheMiddle",
     scene([](Canvas& c, Pictures& p) { dot(c, p, 10); }),
     scene(clippedDot({{2, 2}, {31, 2}, {25, 30}, {2, 30}}, 10)),
     {},
     kAll},
    {"AlphaOnlyAppears",
     scene(),
     scene([](Canvas& c, Pictures& p) {
       c.setAlphaOnly(true);
       c.drawImage(p.dot, {0, 0, 6, 6}, AffineTransform::translation(30, 50), kWhite,
                   {gl::ZERO, gl::ONE_MINUS_SRC_ALPHA});
       c.setAlphaOnly(false);
     }),
     {},
     kAll},
    {"ClearColourChanges", scene(), scene(), {}, kAll, {0, 0, 40, 255}},
    {"FrameSizeChanges", scene(), scene(), {}, 96 * 96, {0, 0, 0, 255}, 96},
    // A picture changed in full (not within a box) is drawn again where it lands.
    {"PictureChangedWhole", scene(), scene(),
     [](Pictures& p) {
       p.dot.pixels[3] ^= 0x00ff0000u;
       p.dot.pixelsChanged();
     },
     tiles(9, 9)},
};

class FrameDamagePairs : public ::testing::TestWithParam<DamageCase> {};

void playFrame(PixmanCanvas& canvas, const Frame& frame, Pictures& pictures, Color4B clear) {
  canvas.clearLater(clear);
  frame(canvas, pictures);
  canvas.settle();
}

// The second frame drawn after the first, compared with the second drawn alone. With `mark`, the
// target is painted over behind the canvas's back first: what is still marked was not redrawn.
Image secondFrame(const DamageCase& c, bool mark, std::int64_t& redrawn, Image& fresh) {
  Pictures pictures;
  Image target = filledImage(kSide, kSide, 0);
  PixmanCanvas canvas(target, {float(kSide), float(kSide)});
  canvas.redrawOnlyChanges(true);
  playFrame(canvas, c.first, pictures, {0, 0, 0, 255});
  if (c.between) c.between(pictures);
  if (c.secondSide != kSide) target = filledImage(c.secondSide, c.secondSide, 0);
  if (mark) std::fill(target.pixels.begin(), target.pixels.end(), kMarker);
  playFrame(canvas, c.second, pictures, c.secondClear);
  redrawn = canvas.lastRedrawnPixels();

  fresh = filledImage(c.secondSide, c.secondSide, 0);
  PixmanCanvas once(fresh, {float(kSide), float(kSide)});
  playFrame(once, c.second, pictures, c.secondClear);
  return target;
}

TEST_P(FrameDamagePairs, RedrawOnlyTheDamageAndGiveTheFullFrame) {
  const DamageCase& c = GetParam();
  std::int64_t redrawn = 0;
  Image fresh;
  const Image damaged = secondFrame(c, false, redrawn, fresh);
  ASSERT_EQ(damaged.pixels, fresh.pixels);
  EXPECT_LE(redrawn, c.mostRedrawn);
  if (c.mostRedrawn == c.secondSide * c.secondSide) {
    EXPECT_EQ(redrawn, c.mostRedrawn);
  }

  // Every pixel redrawn is the full frame's, and only the damage is redrawn.
  const Image marked = secondFrame(c, true, redrawn, fresh);
  std::int64_t touched = 0;
  for (std::size_t i = 0; i < marked.pixels.size(); ++i) {
    if (marked.pixels[i] == kMarker) continue;
    ++touched;
    ASSERT_EQ(marked.pixels[i], fresh.pixels[i]) << "pixel " << i;
  }
  EXPECT_LE(touched, redrawn);
  if (c.mostRedrawn == 0) {
    EXPECT_EQ(touched, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(PixmanCanvas, FrameDamagePairs, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A render texture painted after the screen drew it in the same frame: its earlier pixels are
// gone by settle, so the canvas says so once and draws at once from then on.
class FrameDamageLog : public testing::EngineTest {};

TEST_F(FrameDamageLog, PictureChangedWithinTheFrameFallsBackToDrawingAtOnce) {
  Pictures pictures;
  Image target = filledImage(kSide, kSide, 0);
  PixmanCanvas canvas(target, {float(kSide), float(kSide)});
  canvas.redrawOnlyChanges(true);
  for (int frame = 0; frame < 3; ++frame) {
    canvas.clearLater({0, 0, 0, 255});
    background(canvas, pictures);
    draw(canvas, pictures.paint, AffineTransform::translation(10, 10));
    // Painted after it was drawn: drawn at once (from the second frame on) it shows the earlier
    // pixels.
    const Image before = pictures.paint;
    pictures.paint.at(3, 3) = 0xffff0000u ^ std::uint32_t(frame);
    pictures.paint.pixelsChangedWithin(3, 3, 1, 1);
    canvas.settle();

    Image fresh = filledImage(kSide, kSide, 0);
    PixmanCanvas once(fresh, {float(kSide), float(kSide)});
    once.clearLater({0, 0, 0, 255});
    background(once, pictures);
    draw(once, frame == 0 ? pictures.paint : before, AffineTransform::translation(10, 10));
    once.settle();
    ASSERT_EQ(target.pixels, fresh.pixels) << "frame " << frame;
    EXPECT_EQ(canvas.lastRedrawnPixels(), kAll);
  }
  EXPECT_EQ(logLines().size(), 1u);
}

// A clear in the middle of a frame makes what waited at once; that frame is not compared with
// the next, and both are the frames drawn afresh.
TEST(FrameDamageClear, ClearWithinAFrameDrawsInFull) {
  Pictures pictures;
  Image target = filledImage(kSide, kSide, 0);
  PixmanCanvas canvas(target, {float(kSide), float(kSide)});
  canvas.redrawOnlyChanges(true);
  for (int frame = 0; frame < 4; ++frame) {
    Image fresh = filledImage(kSide, kSide, 0);
    PixmanCanvas once(fresh, {float(kSide), float(kSide)});
    for (PixmanCanvas* c : {&canvas, &once}) {
      c->clearLater({0, 0, 0, 255});
      scene({}, 40.0f + frame)(*c, pictures);
      if (frame == 1) {
        c->clear({0, 40, 0, 255});
        dot(*c, pictures, 20);
      }
      c->settle();
    }
    ASSERT_EQ(target.pixels, fresh.pixels) << "frame " << frame;
    if (frame == 1 || frame == 2) {
      EXPECT_EQ(canvas.lastRedrawnPixels(), kAll);
    } else if (frame == 3) {
      EXPECT_LT(canvas.lastRedrawnPixels(), kAll);
    }
  }
}

// The plays' check: every frame redrawn in part is compared with drawing it afresh. Pixels
// changed behind the canvas's back (outside what changes) make the frame differ, and say so.
TEST_F(FrameDamageLog, CheckedFramesSayWhenTheyDifferFromDrawingAfresh) {
  Pictures pictures;
  Image target = filledImage(kSide, kSide, 0);
  PixmanCanvas canvas(target, {float(kSide), float(kSide)});
  canvas.redrawOnlyChanges(true);
  canvas.checkFrames(true);
  for (int frame = 0; frame < 6; ++frame) {
    if (frame == 4) target.at(1, 1) = kMarker;
    playFrame(canvas, scene({}, 40.0f + frame), pictures, {0, 0, 0, 255});
  }
  EXPECT_EQ(canvas.framesDiffering(), 2);
  ASSERT_EQ(logLines().size(), 2u);
  EXPECT_NE(logLines()[0].find("differs from drawing it afresh at (1, 1)"), std::string::npos)
      << logLines()[0];
}

}  // namespace
}  // namespace engine
