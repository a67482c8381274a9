/*
 * Draws small pictures, fills and clips through PixmanCanvas and reads the surface's packed
 * premultiplied pixels back, comparing them exactly or, where filtering and rounding may differ,
 * within a tolerance. Design coordinates grow upwards from the bottom-left corner while Image::at
 * counts rows from the top, so a 1 × 1 picture placed at (0, 3) on a 4 × 4 surface is read at (0,
 * 0). Tables of blends, transforms and tints run through shared test bodies. The last two tests
 * take their reference from pixman itself and from a second canvas that starts each frame afresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ExpectEngineAssert.h"
#include "PixelFixtures.h"
#include "core/CompositeOp.h"
#include "render/PixmanCanvas.h"
#include "render/PolygonRasterizer.h"

namespace engine {
namespace {

using test::filledImage;
using test::imageFromRows;
using test::mul255;

// Takes unsigned so that computed channels can be passed without narrowing, as in 128 +
// mul255(128, 127) = 128 + 64 = 192. Each value must stay within 0–255, because the cast to a byte
// wraps anything larger.
constexpr std::uint32_t argb(unsigned a, unsigned r, unsigned g, unsigned b) {
  return Image::argb(std::uint8_t(a), std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
}

constexpr Color4B kWhite{255, 255, 255, 255};
constexpr std::uint32_t kClear = 0;

// A small surface whose design units are its pixels.
struct Surface {
  explicit Surface(int side, std::uint32_t fill = kClear)
      : image(filledImage(side, side, fill)), canvas(image, {float(side), float(side)}) {}
  std::uint32_t at(int x, int y) const { return image.at(x, y); }

  // The image must stay declared before the canvas: members are initialised in declaration order,
  // and the canvas is constructed on this image.
  Image image;
  PixmanCanvas canvas;
};

Rect whole(const Image& image) { return {0, 0, float(image.width), float(image.height)}; }

// ---- blend pairs ------------------------------------------------------------------------------

struct BlendCase {
  const char* name;
  BlendFunc blend;
  // Packed premultiplied pixels: the fill of the surface, the fill of the sprite, and what a
  // covered pixel must become under a white tint.
  std::uint32_t destination;
  std::uint32_t source;
  std::uint32_t expected;
};

constexpr std::uint32_t kHalfBlue = argb(128, 0, 0, 128);
constexpr std::uint32_t kHalfGreen = argb(128, 0, 128, 0);
constexpr std::uint32_t kGreen = argb(255, 0, 255, 0);

// One minus a source alpha of 128 keeps 127/255 of the destination, so its 128 channels become 64
// and the first case ends with alpha 128 + 64 = 192. SRC_ALPHA as the source factor must give the
// same as ONE, since the pictures are already premultiplied; applying it again would cut green
// from 128 to 64. The additive cases reach 128 + 128 = 256 and saturate at 255. The first entry is
// also read by index in a later test, so it has to stay first.
const BlendCase kBlendCases[] = {
    {"PremultipliedOver",
     {gl::ONE, gl::ONE_MINUS_SRC_ALPHA},
     kHalfBlue,
     kHalfGreen,
     argb(128 + mul255(128, 127), 0, 128, mul255(128, 127))},
    {"StraightOverIsDrawnPremultiplied",
     {gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA},
     kHalfBlue,
     kHalfGreen,
     argb(128 + mul255(128, 127), 0, 128, mul255(128, 127))},
    {"DestinationOut",
     {gl::ZERO, gl::ONE_MINUS_SRC_ALPHA},
     kHalfBlue,
     kHalfGreen,
     argb(mul255(128, 127), 0, 0, mul255(128, 127))},
    {"ClearEvenUnderTransparentPixels", {gl::ZERO, gl::ZERO}, kHalfBlue, kClear, kClear},
    {"Source", {gl::ONE, gl::ZERO}, kHalfBlue, kHalfGreen, kHalfGreen},
    {"SourceInDestination", {gl::DST_ALPHA, gl::ZERO}, kHalfBlue, kGreen, argb(128, 0, 128, 0)},
    {"AdditiveStraight", {gl::SRC_ALPHA, gl::ONE}, kHalfBlue, kHalfGreen, argb(255, 0, 128, 128)},
    {"AdditivePremultiplied", {gl::ONE, gl::ONE}, kHalfBlue, kHalfGreen, argb(255, 0, 128, 128)},
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is shown by its name and
// not as a dump of the struct's bytes.
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class BlendPairs : public ::testing::TestWithParam<BlendCase> {};

// The 2 × 2 sprite at (1, 1) sits in the middle of the 4 × 4 surface, so the covered square is the
// same whichever way rows are counted. The twelve pixels around it must keep the destination, even
// for clear and source, which ignore what was there.
TEST_P(BlendPairs, ChangeOnlyTheCoveredPixels) {
  const BlendCase& c = GetParam();
  Surface s(4, c.destination);
  const Image sprite = filledImage(2, 2, c.source);
  ASSERT_TRUE(isSupported(c.blend));
  s.canvas.drawImage(sprite, whole(sprite), AffineTransform::translation(1, 1), kWhite, c.blend);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool covered = x >= 1 && x <= 2 && y >= 1 && y <= 2;
      // Comparing the text forms makes a failure list the channels in place of one large integer.
      EXPECT_EQ(test::describePixel(s.at(x, y)),
                test::describePixel(covered ? c.expected : c.destination))
          << "pixel " << x << "," << y;
    }
  }
}

// GoogleTest needs these names to be unique within the suite and made only of letters, digits and
// underscores, which limits what the table may use as a name.
INSTANTIATE_TEST_SUITE_P(PixmanCanvas, BlendPairs, ::testing::ValuesIn(kBlendCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Alpha-only drawing accepts fewer pairs: premultiplied over is supported in normal drawing but
// refused here, while scaling the destination by one minus source alpha is accepted.
TEST(PixmanCanvas, PairsWithoutAnOperatorAreReportedUnsupported) {
  EXPECT_FALSE(isSupported({gl::DST_COLOR, gl::ONE_MINUS_SRC_ALPHA}));
  EXPECT_FALSE(isSupported({gl::ONE_MINUS_DST_ALPHA, gl::ONE}));
  EXPECT_FALSE(isSupportedAlphaOnly({gl::ONE, gl::ONE_MINUS_SRC_ALPHA}));
  EXPECT_TRUE(isSupportedAlphaOnly({gl::ZERO, gl::ONE_MINUS_SRC_ALPHA}));
}

TEST(PixmanCanvas, UnsupportedPairAssertsAndOtherwiseDrawsOver) {
  Surface s(4, kHalfBlue);
  const Image sprite = filledImage(2, 2, kHalfGreen);
  {
    // The block limits the expected assert to this one draw. The pixel read after it must hold
    // premultiplied over: alpha 192, green 128 and blue 64.
    testing::ExpectEngineAssert expected;
    s.canvas.drawImage(sprite, whole(sprite), AffineTransform::translation(1, 1), kWhite,
                       {gl::DST_COLOR, gl::ZERO});
  }
  EXPECT_EQ(s.at(1, 1), kBlendCases[0].expected);
}

// ---- alpha-only writing (the mask composition) -------------------------------------------------

// Straight colour (200, 100, 50) at alpha 200.
constexpr std::uint32_t kPicture = argb(200, mul255(200, 200), mul255(100, 200), mul255(50, 200));

// Covers a surface of kPicture with a uniform mask drawn in alpha-only mode and returns one inner
// pixel, which stands for all since both pictures are flat. The mask's red equals its alpha, the
// most a premultiplied channel may hold, and must not show in the result.
std::uint32_t maskedPicture(std::uint8_t maskAlpha, BlendFunc blend) {
  Surface s(4, kPicture);
  const Image mask = filledImage(4, 4, argb(maskAlpha, maskAlpha, 0, 0));
  s.canvas.setAlphaOnly(true);
  s.canvas.drawImage(mask, whole(mask), AffineTransform::identity(), kWhite, blend);
  s.canvas.setAlphaOnly(false);
  return s.at(2, 2);
}

// A mask alpha of 0 gives a destination factor of 255/255, so the picture has to come back bit for
// bit, with no rounding loss.
TEST(PixmanCanvas, AlphaOnlyTransparentMaskLeavesThePictureUnchanged) {
  EXPECT_EQ(maskedPicture(0, {gl::ZERO, gl::ONE_MINUS_SRC_ALPHA}), kPicture);
}

TEST(PixmanCanvas, AlphaOnlyOpaqueMaskMakesThePictureInvisible) {
  EXPECT_EQ(Image::alphaOf(maskedPicture(255, {gl::ZERO, gl::ONE_MINUS_SRC_ALPHA})), 0);
}

// The stored colours have to shrink along with alpha for the straight colour to survive. Alpha
// goes from 200 to 100 and red from 157 to about 78, which is 78 × 255 / 100 ≈ 199 when made
// straight again. At alpha 100 one stored step is worth 2.55 straight levels, hence the tolerance
// of 2.
TEST(PixmanCanvas, AlphaOnlyHalfMaskHalvesAlphaAndKeepsTheStraightColour) {
  const std::uint32_t p = maskedPicture(128, {gl::ZERO, gl::ONE_MINUS_SRC_ALPHA});
  const unsigned a = Image::alphaOf(p);
  EXPECT_EQ(a, mul255(200, 127));
  auto straight = [a](unsigned c) { return double(c) * 255.0 / a; };
  EXPECT_NEAR(straight(Image::redOf(p)), 200, 2.0);
  EXPECT_NEAR(straight(Image::greenOf(p)), 100, 2.0);
  EXPECT_NEAR(straight(Image::blueOf(p)), 50, 2.0);
}

// Clearing has to zero the colour channels as well as alpha, because a premultiplied pixel with
// alpha 0 can hold no colour.
TEST(PixmanCanvas, AlphaOnlyClearStillClears) {
  EXPECT_EQ(maskedPicture(255, {gl::ZERO, gl::ZERO}), kClear);
}

// ---- transforms -----------------------------------------------------------------------------

constexpr std::uint32_t kA = argb(255, 255, 0, 0), kB = argb(255, 0, 255, 0),
                        kC = argb(255, 0, 0, 255), kD = argb(200, 200, 200, 0);
// Four different pixels, so a wrong turn or flip puts a wrong colour somewhere. The last has alpha
// 200, which checks exact placement for a partly transparent pixel too.
const Image kQuadrants = imageFromRows(2, {kA, kB, kC, kD});

struct TransformCase {
  const char* name;
  AffineTransform transform;
  // Where the picture's top-left, top-right, bottom-left and bottom-right pixels land.
  int ax, ay, bx, by, cx, cy, dx, dy;
};

// The right-hand transform applies first. In the quarter turn the top-left pixel's centre is (0.5,
// 1.5) in upward coordinates; turning it clockwise gives (1.5, -0.5), and moving by (1, 3) gives
// (2.5, 2.5), which is column 2, row 1 from the top. The translations bring each turned or flipped
// picture back onto the middle 2 × 2 pixels.
const TransformCase kTransformCases[] = {
    {"TranslationCopiesExactly", AffineTransform::translation(1, 1), 1, 1, 2, 1, 1, 2, 2, 2},
    {"QuarterTurnClockwise",
     AffineTransform::translation(1, 3) * AffineTransform::rotationClockwise(90), 2, 1, 2, 2, 1, 1,
     1, 2},
    {"HalfTurn", AffineTransform::translation(3, 3) * AffineTransform::rotationClockwise(180), 2, 2,
     1, 2, 2, 1, 1, 1},
    {"HorizontalFlip", AffineTransform::translation(3, 1) * AffineTransform::scaling(-1, 1), 2, 1,
     1, 1, 2, 2, 1, 2},
    {"VerticalFlip", AffineTransform::translation(1, 3) * AffineTransform::scaling(1, -1), 1, 2, 2,
     2, 1, 1, 2, 1},
};

void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

class Transforms : public ::testing::TestWithParam<TransformCase> {};

TEST_P(Transforms, PlacePixelsExactly) {
  const TransformCase& c = GetParam();
  Surface s(4);
  s.canvas.drawImage(kQuadrants, whole(kQuadrants), c.transform, kWhite,
                     BlendFunc::alphaPremultiplied());
  EXPECT_EQ(s.at(c.ax, c.ay), kA);
  EXPECT_EQ(s.at(c.bx, c.by), kB);
  EXPECT_EQ(s.at(c.cx, c.cy), kC);
  EXPECT_EQ(s.at(c.dx, c.dy), kD);
  // The four matches alone would not reveal colour smeared onto neighbours, so the count checks
  // that nothing else was painted.
  int painted = 0;
  for (std::uint32_t p : s.image.pixels) painted += p != kClear;
  EXPECT_EQ(painted, 4);
}

INSTANTIATE_TEST_SUITE_P(PixmanCanvas, Transforms, ::testing::ValuesIn(kTransformCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A 2 × 4 picture scaled by 2 and 0.5 covers 4 × 2 units from the bottom-left origin, which are
// rows 2 and 3 counted from the top.
TEST(PixmanCanvas, PerAxisScaleCoversTheScaledRectangle) {
  Surface s(4);
  const Image sprite = filledImage(2, 4, kB);
  s.canvas.drawImage(sprite, whole(sprite), AffineTransform::scaling(2, 0.5f), kWhite,
                     BlendFunc::alphaPremultiplied());
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(s.at(x, y), y >= 2 ? kB : kClear) << x << "," << y;
  }
}

// Column 0 has its centre at 0.25 in the source, left of the first pixel's centre at 0.5, and
// column 3 lies beyond the last centre in the same way. Sampling there must repeat the edge pixel;
// blending with transparent surroundings would fade the border.
TEST(PixmanCanvas, ScaledEdgesKeepTheOuterPixels) {
  Surface s(4);
  const Image row = imageFromRows(2, {kA, kB});
  s.canvas.drawImage(row, whole(row), AffineTransform::scaling(2, 4), kWhite,
                     BlendFunc::alphaPremultiplied());
  EXPECT_EQ(s.at(0, 0), kA);
  EXPECT_EQ(s.at(3, 3), kB);
  // Inner pixels are filtered between the two.
  EXPECT_GT(Image::redOf(s.at(1, 0)), Image::redOf(s.at(2, 0)));
}

// The source rectangle counts rows from the top of the picture, unlike design coordinates: (1, 1)
// selects the bottom-right pixel kD, where counting upwards would select kB.
TEST(PixmanCanvas, SourceRectangleSelectsPartOfThePicture) {
  Surface s(4);
  s.canvas.drawImage(kQuadrants, {1, 1, 1, 1}, AffineTransform::translation(0, 3), kWhite,
                     BlendFunc::alphaPremultiplied());
  EXPECT_EQ(s.at(0, 0), kD);
  EXPECT_EQ(s.at(1, 0), kClear);
}

// Eight pixels across four design units make a scale of 2, so the unit square at the origin fills
// columns 0–1 and rows 6–7. Pixel (2, 5) is the first one diagonally outside it.
TEST(PixmanCanvas, SurfaceLargerThanItsDesignSizeScalesDesignUnits) {
  Image frame = filledImage(8, 8, kClear);
  PixmanCanvas canvas(frame, {4, 4});
  canvas.fillRect({1, 1}, AffineTransform::translation(0, 0), {255, 0, 0, 255},
                  BlendFunc::alphaPremultiplied());
  EXPECT_EQ(frame.at(0, 7), kA);
  EXPECT_EQ(frame.at(1, 6), kA);
  EXPECT_EQ(frame.at(2, 5), kClear);
}

// Both offsets exceed 32767, the largest whole part of pixman's 16.16 fixed-point numbers, so a
// position converted without a range check could overflow. The 1.5 scale keeps this from being a
// plain pixel copy.
TEST(PixmanCanvas, FarOffQuadsDrawNothing) {
  Surface s(4);
  const Image sprite = filledImage(2, 2, kB);
  s.canvas.drawImage(
      sprite, whole(sprite),
      AffineTransform::translation(100000, 1000000) * AffineTransform::scaling(1.5f, 1.5f), kWhite,
      BlendFunc::alphaPremultiplied());
  for (std::uint32_t p : s.image.pixels) EXPECT_EQ(p, kClear);
}

// ---- colour: opacity and tint ---------------------------------------------------------------

TEST(PixmanCanvas, OpacityScalesThePremultipliedPicture) {
  // Opacity 128 turns opaque green into alpha 128 and green 128. The blue below keeps 127/255 of
  // itself, and alpha adds up to 128 + 127 = 255. Pixel (0, 3) lies under the sprite at the
  // bottom-left and (3, 0) well outside it.
  Surface s(4, argb(255, 0, 0, 255));
  const Image sprite = filledImage(2, 2, kGreen);
  s.canvas.drawImage(sprite, whole(sprite), AffineTransform::identity(), {255, 255, 255, 128},
                     BlendFunc::alphaPremultiplied());
  EXPECT_EQ(s.at(0, 3), argb(255, 0, 128, mul255(255, 127)));
  EXPECT_EQ(s.at(3, 0), argb(255, 0, 0, 255));
}

TEST(PixmanCanvas, TintMultipliesColourAndOpacityFades) {
  Surface s(4);
  const Image sprite = filledImage(2, 2, argb(255, 255, 255, 255));
  s.canvas.drawImage(sprite, whole(sprite), AffineTransform::identity(), {255, 0, 0, 255},
                     BlendFunc::alphaPremultiplied());
  EXPECT_EQ(s.at(0, 3), argb(255, 255, 0, 0));
  // The tint is a straight colour, so its red is also scaled by its opacity: 128 × 128 / 255 gives
  // 64, while the full green becomes 128. This sprite covers the top-right quarter, which is still
  // clear, so the result is the tinted picture alone.
  s.canvas.drawImage(sprite, whole(sprite), AffineTransform::translation(2, 2), {128, 255, 0, 128},
                     BlendFunc::alphaPremultiplied());
  EXPECT_EQ(s.at(2, 0), argb(128, mul255(128, 128), 128, 0));
}

// A tinted picture drawn again is baked once; changed pixels or another tint bake afresh.
TEST(PixmanCanvas, TintedStampsFollowThePictureAndTheTint) {
  Surface s(4);
  Image sprite = filledImage(1, 1, argb(255, 255, 255, 255));
  // Places the one-pixel sprite in the top row at column x. The sprite is captured by reference,
  // so later stamps use its changed pixels.
  const auto stamp = [&](float x, float y, Color4B tint) {
    s.canvas.drawImage(sprite, whole(sprite), AffineTransform::translation(x, y), tint,
                       BlendFunc::alphaPremultiplied());
  };
  stamp(0, 3, {255, 0, 0, 255});
  stamp(1, 3, {255, 0, 0, 255});
  stamp(2, 3, {0, 0, 255, 255});
  sprite.pixels[0] = argb(128, 128, 128, 128);
  // Code that writes to the pixels has to announce it. The tint is the same as for the stamp
  // before, so without this call the canvas could reuse the opaque blue it baked then and leave
  // 255 where 128 is expected.
  sprite.pixelsChanged();
  stamp(3, 3, {0, 0, 255, 255});
  EXPECT_EQ(s.at(0, 0), argb(255, 255, 0, 0));
  EXPECT_EQ(s.at(1, 0), argb(255, 255, 0, 0));
  EXPECT_EQ(s.at(2, 0), argb(255, 0, 0, 255));
  EXPECT_EQ(s.at(3, 0), argb(128, 0, 0, 128));
}

struct TintCase {
  const char* name;
  BlendFunc blend;
  Color4B color;
  std::uint32_t expected;  // over a half-transparent blue surface, from a half-white picture
};

// The tint multiplies the picture before the blend. In the faded case, half-white at 128 with
// opacity 128 gives alpha 64 and green 64, and adding the half-blue surface makes alpha 192 with
// blue still 128. In the first case the tinted picture is half-transparent red, which leaves 64 of
// the blue.
const TintCase kTintCases[] = {
    {"Over",
     {gl::ONE, gl::ONE_MINUS_SRC_ALPHA},
     {255, 0, 0, 255},
     argb(128 + mul255(128, 127), 128, 0, mul255(128, 127))},
    {"Additive", {gl::SRC_ALPHA, gl::ONE}, {255, 0, 0, 255}, argb(255, 128, 0, 128)},
    {"AdditiveFaded", {gl::ONE, gl::ONE}, {0, 255, 0, 128}, argb(128 + 64, 0, 64, 128)},
    {"Source", {gl::ONE, gl::ZERO}, {0, 0, 255, 255}, argb(128, 0, 0, 128)},
};

void PrintTo(const TintCase& c, std::ostream* os) { *os << c.name; }

class Tints : public ::testing::TestWithParam<TintCase> {};

// Tinting and blending each round, and the order of those roundings can shift a channel by one,
// hence the tolerance. The pixel outside the sprite involves no arithmetic and must match exactly.
TEST_P(Tints, MultiplyThePictureLikeAVertexColour) {
  const TintCase& c = GetParam();
  Surface s(4, kHalfBlue);
  const Image sprite = filledImage(2, 2, argb(128, 128, 128, 128));
  s.canvas.drawImage(sprite, whole(sprite), AffineTransform::identity(), c.color, c.blend);
  const std::uint32_t p = s.at(0, 3);
  EXPECT_NEAR(Image::alphaOf(p), Image::alphaOf(c.expected), 1) << test::describePixel(p);
  EXPECT_NEAR(Image::redOf(p), Image::redOf(c.expected), 1) << test::describePixel(p);
  EXPECT_NEAR(Image::greenOf(p), Image::greenOf(c.expected), 1) << test::describePixel(p);
  EXPECT_NEAR(Image::blueOf(p), Image::blueOf(c.expected), 1) << test::describePixel(p);
  EXPECT_EQ(s.at(3, 0), kHalfBlue);
}

INSTANTIATE_TEST_SUITE_P(PixmanCanvas, Tints, ::testing::ValuesIn(kTintCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The fill colour is given with straight alpha and stored premultiplied: red 255 at alpha 128
// becomes red 128. The rectangle takes the right half, so column 1 is its nearest untouched
// neighbour.
TEST(PixmanCanvas, FillRectDrawsAStraightAlphaColour) {
  Surface s(4);
  s.canvas.fillRect({2, 4}, AffineTransform::translation(2, 0), {255, 0, 0, 128},
                    BlendFunc::alphaPremultiplied());
  EXPECT_EQ(s.at(2, 0), argb(128, 128, 0, 0));
  EXPECT_EQ(s.at(1, 0), kClear);
}

// Read from the right, the transform moves the square's centre to the origin, turns it, then moves
// it to (4, 4). The corners then reach 2.83 units from the centre along the axes. The far corner
// of pixel (3, 3) is 1 + 1 = 2 units away counted along both axes, so that pixel is fully covered,
// while the surface's corner pixels are at least 3 + 3 = 6 away.
TEST(PixmanCanvas, TurnedFillCoversItsCentreOnly) {
  Surface s(8);
  // A 4 × 4 square turned 45° about the surface centre.
  const AffineTransform t = AffineTransform::translation(4, 4) *
                            AffineTransform::rotationClockwise(45) *
                            AffineTransform::translation(-2, -2);
  s.canvas.fillRect({4, 4}, t, {0, 0, 255, 255}, BlendFunc::alphaPremultiplied());
  EXPECT_EQ(s.at(3, 3), argb(255, 0, 0, 255));
  EXPECT_EQ(s.at(0, 0), kClear);
  EXPECT_EQ(s.at(7, 7), kClear);
}

// Neither pair has a destination term, so only the quad's coverage protects the surrounding
// pixels. With a fully transparent sprite both must leave zero inside the quad and the half-blue
// ground outside.
TEST(PixmanCanvas, TurnedClearAndSourceStayWithinTheQuad) {
  const AffineTransform t = AffineTransform::translation(4, 4) *
                            AffineTransform::rotationClockwise(45) *
                            AffineTransform::translation(-2, -2);
  const Image sprite = filledImage(4, 4, kClear);
  for (BlendFunc blend : {BlendFunc{gl::ZERO, gl::ZERO}, BlendFunc{gl::ONE, gl::ZERO}}) {
    // A new surface for each pair, since the first one already leaves the centre clear and would
    // hide a second draw that did nothing.
    Surface s(8, kHalfBlue);
    s.canvas.drawImage(sprite, whole(sprite), t, kWhite, blend);
    EXPECT_EQ(s.at(3, 4), kClear);
    EXPECT_EQ(s.at(0, 0), kHalfBlue);
    EXPECT_EQ(s.at(7, 0), kHalfBlue);
  }
}

// The surface is opaque, so a source factor of destination alpha passes green through unchanged
// inside the quad. Outside, the source contributes nothing and the blue must remain, although the
// destination factor is zero.
TEST(PixmanCanvas, TurnedSourceInKeepsPixelsOutsideTheQuad) {
  Surface s(8, argb(255, 0, 0, 255));
  const Image sprite = filledImage(4, 4, kGreen);
  const AffineTransform t = AffineTransform::translation(4, 4) *
                            AffineTransform::rotationClockwise(45) *
                            AffineTransform::translation(-2, -2);
  s.canvas.drawImage(sprite, whole(sprite), t, kWhite, {gl::DST_ALPHA, gl::ZERO});
  EXPECT_EQ(s.at(3, 4), kGreen);
  EXPECT_EQ(s.at(0, 0), argb(255, 0, 0, 255));
}

// ---- clipping ------------------------------------------------------------------------------

constexpr Color4B kRed{255, 0, 0, 255};

// Fills the whole design area with opaque red, so whatever limits the paint is the clip in force
// and a fully covered pixel reads exactly kA.
void fillAll(Surface& s) {
  s.canvas.fillRect(s.canvas.size(), AffineTransform::identity(), kRed,
                    BlendFunc::alphaPremultiplied());
}

// Counts partly covered pixels as well as full ones, and gives a meaningful number only if the
// surface began clear.
int paintedCount(const Surface& s) {
  int n = 0;
  for (std::uint32_t p : s.image.pixels) n += p != kClear;
  return n;
}

// The clip is 2 × 2 units, hence four pixels. The second fill reaches all sixteen, which shows
// that popping removed the limit.
TEST(PixmanCanvas, RectangleClipLimitsDrawing) {
  Surface s(4);
  s.canvas.pushClip({{1, 1}, {3, 1}, {3, 3}, {1, 3}});
  fillAll(s);
  s.canvas.popClip();
  EXPECT_EQ(paintedCount(s), 4);
  EXPECT_EQ(s.at(1, 1), kA);
  EXPECT_EQ(s.at(2, 2), kA);
  fillAll(s);
  EXPECT_EQ(paintedCount(s), 16);
}

// The outline is concave at (4, 4), so filling its bounding box or convex hull would paint the
// missing quarter. Its edges follow pixel borders, which is why each pixel can be compared
// exactly.
TEST(PixmanCanvas, PolygonClipCoversAnLShapedSector) {
  // Three quarters of an 8 × 8 surface, clockwise from 12 o'clock: the top-left quarter is out.
  Surface s(8);
  s.canvas.pushClip({{4, 4}, {4, 8}, {8, 8}, {8, 0}, {0, 0}, {0, 4}});
  fillAll(s);
  s.canvas.popClip();
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(s.at(x, y), (x < 4 && y < 4) ? kClear : kA) << x << "," << y;
    }
  }
}

// The slanted edge runs along x + y = 4. Pixel (1, 1) spans x 1–2 and y 2–3 in upward coordinates,
// so the edge cuts it corner to corner and leaves half coverage, about 128. The tolerance allows
// for how finely coverage is sampled.
TEST(PixmanCanvas, DiagonalClipEdgesAreAntialiased) {
  Surface s(4);
  s.canvas.pushClip({{0, 0}, {4, 0}, {0, 4}});
  fillAll(s);
  s.canvas.popClip();
  EXPECT_EQ(s.at(0, 3), kA);
  EXPECT_EQ(s.at(3, 0), kClear);
  EXPECT_NEAR(Image::alphaOf(s.at(1, 1)), 128, 8);
}

// The point at (7.9, 8) lies on the top edge, so the third clip has five corners yet leaves the
// area unchanged; a non-rectangular clip must still respect the rectangles beneath it.
TEST(PixmanCanvas, NestedClipsIntersectAndPopRestores) {
  Surface s(8);
  s.canvas.pushClip({{0, 0}, {4, 0}, {4, 8}, {0, 8}});                // left half
  s.canvas.pushClip({{2, 2}, {6, 2}, {6, 6}, {2, 6}});                // centre square
  s.canvas.pushClip({{0, 0}, {8, 0}, {8, 8}, {7.9f, 8.0f}, {0, 8}});  // a polygon covering all
  fillAll(s);
  EXPECT_EQ(paintedCount(s), 8);  // columns 2–3, rows 2–5
  s.canvas.popClip();
  s.canvas.popClip();
  // Two pops leave only the left half in force. Pixel (0, 0), outside the centre square, can now
  // be painted, while column 5 is still shut out.
  s.canvas.fillRect(s.canvas.size(), AffineTransform::identity(), {0, 0, 255, 255},
                    BlendFunc::alphaPremultiplied());
  EXPECT_EQ(s.at(0, 0), argb(255, 0, 0, 255));
  EXPECT_EQ(s.at(5, 5), kClear);
  s.canvas.popClip();
  EXPECT_EQ(s.canvas.clipDepth(), 0);
}

// The fifth point rises to 4.5, above the surface, so inside it the clip is simply columns 0 and
// 1. Full coverage must leave the tinted, faded pixel at alpha 128 and red 128, not weaken it
// again.
TEST(PixmanCanvas, PolygonClipWithFadedTintedSprite) {
  Surface s(4);
  const Image sprite = filledImage(4, 4, argb(255, 255, 255, 255));
  s.canvas.pushClip({{0, 0}, {2, 0}, {2, 4}, {1.0f, 4.5f}, {0, 4}});
  s.canvas.drawImage(sprite, whole(sprite), AffineTransform::identity(), {255, 0, 0, 128},
                     BlendFunc::alphaPremultiplied());
  s.canvas.popClip();
  EXPECT_EQ(s.at(0, 2), argb(128, 128, 0, 0));
  EXPECT_EQ(s.at(3, 2), kClear);
}

// With both factors zero the fill colour plays no part. The clip's coverage decides which pixels
// are erased, and the cut-out top-left quarter must keep its half-blue.
TEST(PixmanCanvas, ClearWithinPolygonClip) {
  Surface s(8, kHalfBlue);
  s.canvas.pushClip({{4, 4}, {4, 8}, {8, 8}, {8, 0}, {0, 0}, {0, 4}});
  s.canvas.fillRect(s.canvas.size(), AffineTransform::identity(), kRed, {gl::ZERO, gl::ZERO});
  s.canvas.popClip();
  EXPECT_EQ(s.at(1, 1), kHalfBlue);
  EXPECT_EQ(s.at(6, 6), kClear);
}

// A turned erase (a brush clearing a render texture) cuts the surface by its coverage as
// pixman's "out reverse" of opaque white through the same coverage does, within a clip too.
TEST(PixmanCanvas, TurnedClearCutsAsPixmanDoes) {
  const int side = 24;
  struct Case {
    float x, y, w, h, turn;
    bool clipped;
  };
  const Case cases[] = {{12, 12, 9, 6, 30, false},
                        {3, 20, 10, 10, 75, false},
                        {14, 14, 7, 12, 200, true},
                        {10, 11, 14, 3, 10, true}};
  for (const Case& c : cases) {
    Image ground = filledImage(side, side, 0);
    for (int i = 0; i < side * side; ++i) {
      // Alpha runs from 40 to 255 and each colour is a fraction of it no greater than one, so the
      // ground is premultiplied. For i = 6, alpha is 82, red 20, green 0 and blue 41.
      const unsigned a = 40 + unsigned(i * 7 % 216);
      ground.pixels[i] = argb(a, a * (i % 5) / 4, a * (i % 3) / 2, a / 2);
    }
    Image ours = ground, theirs = ground;
    PixmanCanvas canvas(ours, {float(side), float(side)});
    const AffineTransform at =
        AffineTransform::translation(c.x, c.y) * AffineTransform::rotationClockwise(c.turn);
    const PixelBox clip{4, 5, 14, 12};
    // The box counts rows from the top, so its edges are flipped for the canvas: rows 5 to 17 of
    // 24 become design heights 7 to 19.
    const float cx0 = float(clip.x), cy0 = float(side - clip.bottom());
    const float cx1 = float(clip.right()), cy1 = float(side - clip.y);
    if (c.clipped) canvas.pushClip({{cx0, cy0}, {cx1, cy0}, {cx1, cy1}, {cx0, cy1}});
    canvas.fillRect({c.w, c.h}, at, kWhite, {gl::ZERO, gl::ZERO});
    if (c.clipped) canvas.popClip();

    // The same job straight through pixman: coverage of the quad, then "out reverse".
    PixelPoint quad[4];
    const Vec2 corners[4] = {{0, 0}, {c.w, 0}, {c.w, c.h}, {0, c.h}};
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (int i = 0; i < 4; ++i) {
      const Vec2 p = at.apply(corners[i]);
      // The reference works in pixel space, where y runs downwards, so each transformed corner is
      // flipped as the clip was.
      quad[i] = {double(p.x), double(side) - double(p.y)};
      x0 = std::min(x0, quad[i].x), y0 = std::min(y0, quad[i].y);
      x1 = std::max(x1, quad[i].x), y1 = std::max(y1, quad[i].y);
    }
    const PixelBox bounds = c.clipped ? clip : PixelBox{0, 0, side, side};
    // Rounding outwards keeps partly covered border pixels, and the intersection then limits the
    // work to the surface or the clip.
    const PixelBox box =
        PixelBox{int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1)) - int(std::floor(x0)),
                 int(std::ceil(y1)) - int(std::floor(y0))}
            .intersected(bounds);
    // pixman rows must be a whole number of 32-bit words, so a width of 13 bytes takes a stride of
    // 16.
    const int stride = (box.width + 3) / 4 * 4;
    std::vector<std::uint8_t> a8(std::size_t(stride) * box.height, 0);
    // The mask uses the vector's zeroed bytes in place, so the vector has to outlive it.
    pixman_image_t* mask = pixman_image_create_bits_no_clear(
        PIXMAN_a8, box.width, box.height, reinterpret_cast<std::uint32_t*>(a8.data()), stride);
    // The reference takes its coverage from the engine's own rasterizer, so a mismatch does not
    // merely reflect pixman's different antialiasing.
    PolygonRasterizer().fill(mask, box, quad);
    pixman_image_t* frame = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, side, side,
                                                              theirs.pixels.data(), side * 4);
    pixman_color_t white{0xffff, 0xffff, 0xffff, 0xffff};
    pixman_image_t* solid = pixman_image_create_solid_fill(&white);
    // Each pixel keeps one minus its coverage: 255 erases it, 0 leaves it, and 128 keeps 127/255.
    // The mask starts at the box's corner, so its offset is zero while the frame's is the box
    // position.
    pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, solid, mask, frame, 0, 0, 0, 0, box.x, box.y,
                             box.width, box.height);
    for (pixman_image_t* image : {mask, frame, solid}) pixman_image_unref(image);
    EXPECT_EQ(ours.pixels, theirs.pixels) << c.x << "," << c.y << " turned " << c.turn;
    // Guards against an erase that did nothing, since two untouched grounds would also be equal.
    EXPECT_NE(ours.pixels, ground.pixels);
  }
}

// A canvas keeping the frame its first draws left gives, frame after frame, what drawing every
// frame afresh gives: through prefixes that grow, shrink and break (a picture's pixels changed,
// a place moved, a clip, a fill, a draw of the frame itself), over a squeezed background.
TEST(PixmanCanvas, KeptFramePrefixMatchesDrawingAfresh) {
  const int side = 32;
  Image back = filledImage(40, side, 0), face = filledImage(12, 10, 0), dot = filledImage(4, 4, 0);
  for (int i = 0; i < 40 * side; ++i) back.pixels[i] = argb(255, i % 251, i * 3 % 256, 90);
  for (int i = 0; i < 120; ++i) face.pixels[i] = argb(i % 2 ? 200 : 0, 150, i % 200, 20);
  for (std::uint32_t& p : dot.pixels) p = argb(128, 0, 100, 0);
  enum Step { Back, Face, FaceMoved, Dot, Fill, Clip, Pixels, Hit };
  // The order matters, because the kept canvas meets each frame with what the previous one left.
  // Neighbouring rows share a beginning of varying length, and the empty last frame must fall back
  // to the clear colour alone.
  const std::vector<std::vector<Step>> frames = {{Back, Face, Dot},
                                                 {Back, Face, Dot},
                                                 {Back, Face, Dot, Dot},
                                                 {Back, Face, Dot},
                                                 {Back, FaceMoved, Dot},
                                                 {Back, Face, Fill, Dot},
                                                 {Back, Face, Fill, Dot},
                                                 {Back, Face, Clip},
                                                 {Back, Face, Clip},
                                                 {Back, Pixels, Face},
                                                 {Back, Face},
                                                 {Back},
                                                 // A hit box moving every frame, behind the
                                                 // background.
                                                 {Hit, Back, Face, Dot},
                                                 {Hit, Back, Face, Dot},
                                                 {Hit, Back, Face, Dot},
                                                 {Hit, Back, Face},
                                                 {Hit, Back, Face, Dot},
                                                 {Back, Face, Dot},
                                                 {Hit, Back, Face, Dot},
                                                 {Back, Face, Dot},
                                                 {}};
  // The kept image and its canvas live across all frames, while the reference pair below is
  // rebuilt for each one and so has nothing to reuse.
  Image kept = filledImage(side, side, 0);
  PixmanCanvas keeping(kept, {float(side), float(side)});
  keeping.redrawOnlyChanges(true);
  for (std::size_t f = 0; f < frames.size(); ++f) {
    Image fresh = filledImage(side, side, 0);
    PixmanCanvas once(fresh, {float(side), float(side)});
    // The kept canvas has to go first, because it alone carries out the Pixels step and the
    // reference must then draw the changed picture.
    for (PixmanCanvas* canvas : {&keeping, &once}) {
      canvas->clearLater({0, 0, 0, 255});
      auto draw = [&](const Image& image, const AffineTransform& at) {
        canvas->drawImage(image, whole(image), at, kWhite, BlendFunc::alphaPremultiplied());
      };
      for (Step step : frames[f]) {
        switch (step) {
          case Back:
            // Squeezing 40 columns by 0.8 covers exactly the 32 of the surface, so this opaque
            // picture hides whatever was drawn before it.
            draw(back, {0.8f, 0, 0, 1, 0, 0});
            break;
          case Face:
            draw(face, {0.8f, 0, 0, 1, 6, 9});
            break;
          case FaceMoved:
            draw(face, {0.8f, 0, 0, 1, 7, 9});
            break;
          case Dot:
            // The place depends on the frame number, so a Dot differs from the one in the frame
            // before even where the step lists are equal: x is 3 in frame 0 and 4 in frame 1. What
            // can be shared ends before it.
            draw(dot, AffineTransform::translation(float(3 + f % 9), 20));
            break;
          case Hit:
            draw(dot, AffineTransform::translation(float(f % 7), 4));
            break;
          case Fill:
            // The fill stays in one place, so two frames running can share it as well as the
            // pictures before it.
            canvas->fillRect({5, 5}, AffineTransform::translation(20, 3), {0, 0, 200, 100},
                             BlendFunc::alphaPremultiplied());
            break;
          case Clip:
            // The clip begins at 2 and the dot spans 1 to 5 on both axes, so 3 × 3 pixels of it
            // remain. The pop restores the full surface for later steps.
            canvas->pushClip({{2, 2}, {20, 2}, {20, 20}, {2, 20}});
            draw(dot, AffineTransform::translation(1, 1));
            canvas->popClip();
            break;
          case Pixels:
            // The picture is shared by both canvases, so it may change only once per frame: a
            // second XOR would restore red and blue, and the two would draw different pixels.
            if (canvas == &keeping) {
              face.pixels[7] ^= 0x00ff00ffu;
              face.pixels[7] |= 0xff000000u;
              face.pixelsChanged();
            }
            break;
        }
      }
      // Closes the frame opened by clearLater; the pixels are compared only after both canvases
      // have settled.
      canvas->settle();
    }
    // Stops at the first wrong frame, because later frames build on the kept pixels and would only
    // repeat the damage.
    ASSERT_EQ(kept.pixels, fresh.pixels) << "frame " << f;
  }
}

}  // namespace
}  // namespace engine
