/*
 * Checks ScaledQuadRasterizer against pixman's bilinear compositing, and its AVX2 loop against its
 * portable one. Both suites run over the same table of cases; for each, pattern and background
 * supply the picture and the surface, boxOf the pixels to draw and quadOf the request. The first
 * suite draws on one copy of the surface, lets reference draw on another through pixman and
 * compares channels within the case's tolerance. The second draws the same parts with both kernels
 * and demands identical pixels.
 */
#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "PixelFixtures.h"
#include "render/ScaledQuadRasterizer.h"

namespace engine {
namespace {

using Blend = ScaledQuadRasterizer::Blend;

constexpr int kSurfaceWidth = 320, kSurfaceHeight = 240;

// A transparent band on the left, opaque rows at the top, varied colour and alpha elsewhere.
Image pattern(int w, int h) {
  Image img = test::filledImage(w, h, 0);
  for (int y = 0; y < h; ++y) {
    // Columns left of w / 4 stay 0. A 60 × 40 picture has 15 transparent columns, and its rows 0
    // to 12 are opaque to the right of them.
    for (int x = w / 4; x < w; ++x) {
      const unsigned a = y < h / 3 || (x * 37 + y * 91) % 3 == 0 ? 255 : (x * 29 + y * 53) % 256;
      // Colours are scaled by alpha because pixels are premultiplied; a channel above its alpha
      // would not be a valid input.
      img.at(x, y) = Image::argb(std::uint8_t(a), test::mul255((x * 40) % 256, a),
                                 test::mul255((y * 70) % 256, a), test::mul255(200, a));
    }
  }
  return img;
}

Image background() {
  Image img = test::filledImage(kSurfaceWidth, kSurfaceHeight, 0);
  for (std::size_t i = 0; i < img.pixels.size(); ++i) {
    // Alpha runs from 40 to 255, so no surface pixel is fully transparent and blending always has
    // something below it to mix with.
    const unsigned a = 40 + (i * 7) % 216;
    img.pixels[i] = Image::argb(std::uint8_t(a), test::mul255(i % 256, a),
                                test::mul255((i / 3) % 256, a), test::mul255(90, a));
  }
  return img;
}

// One scaled draw. Scale and offset map the source rectangle, measured from its own corner, to the
// surface, and a negative scale mirrors it. The colour is a per-channel factor, with ~0u meaning
// no tint.
struct ScaledCase {
  const char* name;
  int pictureWidth, pictureHeight;
  PixelBox source;  // empty: the whole picture
  double scaleX, scaleY, offsetX, offsetY;
  std::uint32_t color;
  Blend blend;
  PixelBox clip;  // empty: the whole surface
  int tolerance;  // largest channel difference from pixman
};

// The one case with a tolerance is a coloured "over", for which reference rounds the tint into
// 8-bit texels before filtering; the others must match pixman to the bit.
const ScaledCase kCases[] = {
    {"SqueezedWholeRows", 60, 40, {}, 0.85, 1, 3, 5, ~0u, Blend::Over, {}, 0},
    {"SqueezedFractionalOffset", 60, 40, {}, 0.85, 1, 2.37, 4, ~0u, Blend::Over, {}, 0},
    {"LargeSqueezed", 300, 200, {}, 0.85, 1, 10.5, 20, ~0u, Blend::Over, {}, 0},
    {"FlippedSqueezed", 50, 30, {}, -0.85, 1, 80.2, 7, ~0u, Blend::Over, {}, 0},
    {"StretchedAcrossSquashedDown", 40, 50, {}, 1.7, 0.6, 1.3, 2.7, ~0u, Blend::Over, {}, 0},
    {"StretchedDownOnly", 30, 20, {}, 1, 2.3, 4, 1.6, ~0u, Blend::Over, {}, 0},
    {"ShrunkAdd", 90, 80, {}, 0.45, 0.55, 0.5, 0.25, ~0u, Blend::Add, {}, 0},
    {"EnlargedTintedOver",
     20,
     16,
     {},
     2.5,
     2.5,
     6.6,
     3.1,
     Image::argb(230, 40, 200, 90),
     Blend::Over,
     {},
     2},
    {"FadedOver",
     40,
     40,
     {},
     1.2,
     0.9,
     5.5,
     9.25,
     Image::argb(128, 128, 128, 128),
     Blend::Over,
     {},
     0},
    {"TintedAdd",
     40,
     30,
     {},
     0.8,
     1.3,
     2.2,
     1.9,
     Image::argb(200, 180, 100, 20),
     Blend::Add,
     {},
     0},
    {"DestinationOut", 30, 30, {}, 1.3, 1.1, 3.7, 2.2, ~0u, Blend::DestinationOut, {}, 0},
    {"CutByClip", 50, 50, {}, 1.4, 1.4, 2.3, 3.6, ~0u, Blend::Over, {13, 9, 37, 41}, 0},
    {"SubRectangleEnlarged", 40, 40, {10, 12, 17, 15}, 1.6, 1.6, 4.4, 6.1, ~0u, Blend::Over, {}, 0},
    {"OnePixelPicture", 1, 1, {}, 20, 13, 5.3, 7.7, ~0u, Blend::Over, {}, 0},
    {"TwoByThreePicture", 2, 3, {}, 9.5, 7.3, 3.2, 1.4, ~0u, Blend::Add, {}, 0},
};

void PrintTo(const ScaledCase& c, std::ostream* os) { *os << c.name; }

PixelBox sourceOf(const ScaledCase& c) {
  return c.source.empty() ? PixelBox{0, 0, c.pictureWidth, c.pictureHeight} : c.source;
}

PixelTransform toSurface(const ScaledCase& c) {
  return {c.scaleX, 0, 0, c.scaleY, c.offsetX, c.offsetY};
}

// Pixels whose centres lie in the quad, within the clip.
PixelBox boxOf(const ScaledCase& c) {
  const PixelBox src = sourceOf(c);
  const PixelTransform m = toSurface(c);
  // A negative scale swaps the corners, hence the min and max below: FlippedSqueezed maps 0 to
  // 80.2 and 50 to 37.7.
  const PixelPoint a = m.apply(0, 0), b = m.apply(src.width, src.height);
  // Pixel i has its centre at i + 0.5, so the first one inside is ceil(left - 0.5), and the same
  // formula gives the exclusive end. For SqueezedFractionalOffset the quad spans 2.37 to 53.37,
  // which gives columns 2 to 52.
  const int x0 = int(std::ceil(std::min(a.x, b.x) - 0.5)),
            x1 = int(std::ceil(std::max(a.x, b.x) - 0.5));
  const int y0 = int(std::ceil(std::min(a.y, b.y) - 0.5)),
            y1 = int(std::ceil(std::max(a.y, b.y) - 0.5));
  const PixelBox clip = c.clip.empty() ? PixelBox{0, 0, kSurfaceWidth, kSurfaceHeight} : c.clip;
  return PixelBox{x0, y0, x1 - x0, y1 - y0}.intersected(clip);
}

ScaledQuadRasterizer::Quad quadOf(const ScaledCase& c, const Image& picture) {
  // The transform is inverted because a rasterizer goes from surface pixels back to the picture.
  // The quad holds a pointer, so the picture must outlive it.
  return {&picture, sourceOf(c), toSurface(c).inverted(), c.color, c.blend};
}

// pixman's scaled bilinear compositing with edge pixels repeated. A grey colour, or any colour
// with operators whose surface factor does not depend on the source alpha, multiplies the source
// as a solid mask does; coloured "over" tints the picture's texels first, as the canvas does.
Image reference(const ScaledCase& c, const Image& picture, const Image& surface) {
  Image out = surface;
  Image tinted = picture;
  const std::uint32_t k = c.color;
  const bool grey = Image::alphaOf(k) == Image::redOf(k) &&
                    Image::alphaOf(k) == Image::greenOf(k) && Image::alphaOf(k) == Image::blueOf(k);
  // With a component-alpha mask, "over" would fade the surface by a different amount in each
  // channel. For the colour (230, 40, 200, 90), red would keep 1 - 40/255 of the surface under an
  // opaque texel instead of 1 - 230/255.
  const bool tintTexels = k != ~0u && c.blend == Blend::Over && !grey;
  if (tintTexels) {
    for (std::uint32_t& p : tinted.pixels) {
      p = Image::argb(test::mul255(Image::alphaOf(p), Image::alphaOf(k)),
                      test::mul255(Image::redOf(p), Image::redOf(k)),
                      test::mul255(Image::greenOf(p), Image::greenOf(k)),
                      test::mul255(Image::blueOf(p), Image::blueOf(k)));
    }
  }
  const PixelBox src = sourceOf(c);
  // The pixels start at the source rectangle's corner but keep the full picture's stride, so edge
  // repetition stops at the rectangle and never blends in texels beyond it. SubRectangleEnlarged
  // starts at texel 12 × 40 + 10 = 490.
  pixman_image_t* source = pixman_image_create_bits(
      PIXMAN_a8r8g8b8, src.width, src.height,
      &tinted.pixels[std::size_t(src.y) * tinted.width + src.x], tinted.width * 4);
  // pixman reads this variable in place, so it has to live until the compositing is done.
  std::uint32_t maskPixel = k;
  pixman_image_t* mask = nullptr;
  if (k != ~0u && !tintTexels) {
    // A single repeated pixel covers the whole box, and component alpha makes each of its channels
    // scale the matching source channel.
    mask = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &maskPixel, 4);
    pixman_image_set_repeat(mask, PIXMAN_REPEAT_NORMAL);
    pixman_image_set_component_alpha(mask, true);
  }
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, out.width, out.height,
                                                 out.pixels.data(), out.width * 4);
  // pixman's transform takes destination coordinates to source coordinates, hence the inverse,
  // stored as 16.16 fixed point.
  const PixelTransform t = toSurface(c).inverted();
  const pixman_transform_t fixed = {{{pixman_double_to_fixed(t.a), 0, pixman_double_to_fixed(t.tx)},
                                     {0, pixman_double_to_fixed(t.d), pixman_double_to_fixed(t.ty)},
                                     {0, 0, pixman_fixed_1}}};
  pixman_image_set_transform(source, &fixed);
  pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
  // OUT_REVERSE adds no colour and keeps the surface times one minus the source alpha.
  const pixman_op_t op = c.blend == Blend::Over  ? PIXMAN_OP_OVER
                         : c.blend == Blend::Add ? PIXMAN_OP_ADD
                                                 : PIXMAN_OP_OUT_REVERSE;
  const PixelBox b = boxOf(c);
  // The source origin is the box's own position because the transform expects surface coordinates.
  // With 0, 0 the CutByClip box, which starts at column 13, would show the wrong part of the
  // picture.
  pixman_image_composite32(op, source, mask, dst, b.x, b.y, 0, 0, b.x, b.y, b.width, b.height);
  // The bits belong to the Image objects, so releasing the wrappers leaves the result intact.
  pixman_image_unref(source);
  if (mask) pixman_image_unref(mask);
  pixman_image_unref(dst);
  return out;
}

class ScaledQuads : public ::testing::TestWithParam<ScaledCase> {};

TEST_P(ScaledQuads, MatchPixmanBilinearCompositing) {
  const ScaledCase& c = GetParam();
  const Image picture = pattern(c.pictureWidth, c.pictureHeight);
  const Image surface = background();
  Image ours = surface;
  ScaledQuadRasterizer().draw(ours, boxOf(c), quadOf(c, picture));
  const Image expected = reference(c, picture, surface);

  int worst = 0, changed = 0;
  for (std::size_t i = 0; i < ours.pixels.size(); ++i) {
    const std::uint32_t a = ours.pixels[i], b = expected.pixels[i];
    // Compares the four channels one by one; the difference of two whole words would say nothing
    // about the size of an error.
    for (int shift = 0; shift < 32; shift += 8) {
      worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    }
    changed += expected.pixels[i] != surface.pixels[i];
  }
  EXPECT_LE(worst, c.tolerance) << "largest channel difference from pixman";
  // Guards against a match in which neither side draws. OnePixelPicture covers 20 × 13 = 260
  // pixels, so more than 86 of them must change.
  EXPECT_GT(changed, boxOf(c).width * boxOf(c).height / 3) << "pixman drew little or nothing";
}

INSTANTIATE_TEST_SUITE_P(ScaledQuadRasterizer, ScaledQuads, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ScaledKernels : public ::testing::TestWithParam<ScaledCase> {};

TEST_P(ScaledKernels, WideLoopDrawsThePortablePixels) {
  if (!cpuHasAvx2()) GTEST_SKIP() << "no AVX2 on this CPU";
  const ScaledCase& c = GetParam();
  const Image picture = pattern(c.pictureWidth, c.pictureHeight);
  // Both kernels start from the same surface and draw the same overlapping parts in the same
  // order, so blending builds up alike.
  Image portable = background(), wide = portable;
  const PixelBox box = boxOf(c);
  // Boxes cut at odd columns leave every kind of row end.
  for (const PixelBox part : {box, box.intersected({box.x + 3, 0, 13, kSurfaceHeight}),
                              box.intersected({box.x + 1, 0, box.width - 2, kSurfaceHeight})}) {
    ScaledQuadRasterizer(ScaledQuadRasterizer::Kernel::Portable)
        .draw(portable, part, quadOf(c, picture));
    ScaledQuadRasterizer(ScaledQuadRasterizer::Kernel::Wide).draw(wide, part, quadOf(c, picture));
  }
  for (std::size_t i = 0; i < wide.pixels.size(); ++i) {
    // Stops at the first mismatch, since one wrong row end could otherwise report a failure for
    // every row.
    ASSERT_EQ(wide.pixels[i], portable.pixels[i])
        << "pixel " << i % kSurfaceWidth << "," << i / kSurfaceWidth;
  }
}

INSTANTIATE_TEST_SUITE_P(ScaledQuadRasterizer, ScaledKernels, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
