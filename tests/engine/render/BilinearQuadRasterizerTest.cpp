/*
 * Checks the rasterizer that draws a turned, scaled and tinted picture onto a surface with
 * bilinear filtering. It is compared with pixman, within a small tolerance, and its AVX2 loops are
 * compared with its portable loops, which must agree to the last bit. Further tests cover the
 * shortcuts that must not change the result: framed copies kept with a picture, skipping of clear
 * texels and cutting rows to the visible shape. They share one recipe: build a picture-to-surface
 * transform, invert it, draw over a known background and compare pixels. Most also check that
 * something was drawn, since two untouched surfaces would agree as well.
 */
#include <gtest/gtest.h>
#include <pixman.h>

#include <cstdlib>
#include <random>

#include "PixelFixtures.h"
#include "render/BilinearQuadRasterizer.h"

namespace engine {
namespace {

using Blend = BilinearQuadRasterizer::Blend;

// A picture with varied colour and alpha, transparent and opaque regions.
Image pattern(int w, int h) {
  Image img = test::filledImage(w, h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // 37 and 91 both leave 1 when divided by 3, so the pixels where x + y is a multiple of 3 are
      // opaque and form diagonals. The others vary: (1, 0) gets 29.
      const unsigned a = (x * 37 + y * 91) % 3 == 0 ? 255 : (x * 29 + y * 53) % 256;
      // Colours are premultiplied: each channel is scaled by the alpha and so never exceeds it,
      // which is the form pixman expects.
      img.at(x, y) = Image::argb(std::uint8_t(a), test::mul255((x * 40) % 256, a),
                                 test::mul255((y * 70) % 256, a), test::mul255(200, a));
    }
  }
  return img;
}

// Reference: pixman's bilinear compositing of a pre-tinted copy through the same transform.
Image reference(const Image& background, const Image& picture, const PixelTransform& toSource,
                std::uint32_t color, Blend blend) {
  Image out = background;
  Image tinted = picture;
  // The tint multiplies each channel by the same channel of the colour, so ~0u, with 255 in all
  // four, changes nothing.
  for (std::uint32_t& p : tinted.pixels) {
    p = Image::argb(test::mul255(Image::alphaOf(p), Image::alphaOf(color)),
                    test::mul255(Image::redOf(p), Image::redOf(color)),
                    test::mul255(Image::greenOf(p), Image::greenOf(color)),
                    test::mul255(Image::blueOf(p), Image::blueOf(color)));
  }
  // pixman works directly on the vectors' memory and takes the row length in bytes. Both vectors
  // must stay alive and unresized until the images are released.
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, tinted.width, tinted.height,
                                                 tinted.pixels.data(), tinted.width * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, out.width, out.height,
                                                 out.pixels.data(), out.width * 4);
  // pixman wants the matrix by rows, while the transform lists a, b, c, d by columns, so c stands
  // next to a and d next to b. It maps surface to picture, as toSource does, so no inversion is
  // needed. The values are rounded to 16.16 fixed point.
  pixman_transform_t t = {{{pixman_double_to_fixed(toSource.a), pixman_double_to_fixed(toSource.c),
                            pixman_double_to_fixed(toSource.tx)},
                           {pixman_double_to_fixed(toSource.b), pixman_double_to_fixed(toSource.d),
                            pixman_double_to_fixed(toSource.ty)},
                           {0, 0, pixman_fixed_1}}};
  pixman_image_set_transform(src, &t);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  // Destination-out keeps the surface where the picture is clear: each channel is multiplied by
  // one minus the picture's alpha, which pixman calls OUT_REVERSE.
  const pixman_op_t op = blend == Blend::Over  ? PIXMAN_OP_OVER
                         : blend == Blend::Add ? PIXMAN_OP_ADD
                                               : PIXMAN_OP_OUT_REVERSE;
  // There is no mask, and without a repeat mode pixman reads transparent pixels outside the
  // picture, which gives the quad its soft edges.
  pixman_image_composite32(op, src, nullptr, dst, 0, 0, 0, 0, 0, 0, out.width, out.height);
  // Releasing the images does not free the pixels, which belong to the vectors, so out can still
  // be returned.
  pixman_image_unref(src);
  pixman_image_unref(dst);
  return out;
}

// One picture size, turn, scale, tint and blend. The name ends up in the test's name, so it has to
// be unique and alphanumeric. The colour is premultiplied: none of its channels may exceed its
// alpha.
struct RasterCase {
  const char* name;
  int pictureWidth, pictureHeight;
  double degrees, scaleX, scaleY;
  std::uint32_t color;
  Blend blend;
};

const RasterCase kCases[] = {
    {"SmallTurnedOver", 9, 7, 30, 1.0, 1.0, ~0u, Blend::Over},
    {"SmallTurnedScaledAdd", 12, 10, 45, 1.7, 0.8, ~0u, Blend::Add},
    {"SmallTintedAdd", 16, 16, -70, 0.6, 0.6, Image::argb(200, 180, 100, 20), Blend::Add},
    {"SmallFadedOver", 10, 14, 120, 1.3, 1.3, Image::argb(128, 128, 128, 128), Blend::Over},
    {"SmallDestinationOut", 11, 9, 15, 2.0, 1.0, ~0u, Blend::DestinationOut},
    {"LargeTurnedOver", 90, 70, 20, 1.1, 1.1, ~0u, Blend::Over},
    {"LargeTintedOver", 80, 80, 200, 0.9, 1.2, Image::argb(230, 40, 200, 90), Blend::Over},
};

// GoogleTest finds this by argument type and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const RasterCase& c, std::ostream* os) { *os << c.name; }

class TurnedQuads : public ::testing::TestWithParam<RasterCase> {};

TEST_P(TurnedQuads, MatchPixmanBilinearCompositing) {
  const RasterCase& c = GetParam();
  const Image picture = pattern(c.pictureWidth, c.pictureHeight);
  const int side = 160;
  // The background is partly transparent, so the blending of the surface's own alpha is tested
  // too.
  Image background = test::filledImage(side, side, Image::argb(160, 20, 60, 100));
  // Picture pixels → surface pixels: centre the picture, scale, turn, move to the middle.
  const double r = c.degrees * kPi / 180.0;
  const PixelTransform centre{1, 0, 0, 1, -c.pictureWidth / 2.0, -c.pictureHeight / 2.0};
  const PixelTransform scale{c.scaleX, 0, 0, c.scaleY, 0, 0};
  const PixelTransform turn{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
  // The fractions keep the samples off the texel centres, so that filtering has real work to do.
  const PixelTransform place{1, 0, 0, 1, side / 2.0 + 0.3, side / 2.0 - 0.2};
  // The rightmost transform applies first. For a 9 by 7 picture the centre (4.5, 3.5) goes to (0,
  // 0), stays there through scale and turn, and lands on (80.3, 79.8).
  const PixelTransform toSurface = place * turn * scale * centre;
  // Drawing asks which picture point lies under a surface pixel, so it needs the inverse.
  const PixelTransform toSource = toSurface.inverted();

  Image ours = background;
  BilinearQuadRasterizer rasterizer;
  rasterizer.draw(ours, {0, 0, side, side},
                  {&picture, {0, 0, picture.width, picture.height}, toSource, c.color, c.blend});
  const Image expected = reference(background, picture, toSource, c.color, c.blend);

  int worst = 0, changed = 0;
  for (std::size_t i = 0; i < ours.pixels.size(); ++i) {
    const std::uint32_t a = ours.pixels[i], b = expected.pixels[i];
    // The four bytes are compared one by one, as a difference in a high byte would otherwise swamp
    // the rest.
    for (int shift = 0; shift < 32; shift += 8) {
      worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    }
    changed += a != background.pixels[i];
  }
  // Equality is not asked for: the reference rounds the tinted picture to 8 bits before filtering
  // and its transform to fixed point, so small differences are expected.
  EXPECT_LE(worst, 4) << "largest channel difference from pixman";
  // A quarter of the picture's area is a low bar that even the shrunken case clears: 16 by 16 at
  // scale 0.6 covers about 92 pixels, and 64 are needed.
  EXPECT_GT(changed, c.pictureWidth * c.pictureHeight / 4) << "the quad drew little or nothing";
}

INSTANTIATE_TEST_SUITE_P(BilinearQuadRasterizer, TurnedQuads, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The AVX2 loops draw the portable loops' pixels exactly, for every blend and picture size.
const RasterCase kKernelCases[] = {
    {"TinyTurnedAdd", 32, 32, 33, 0.15, 0.15, Image::argb(220, 200, 120, 10), Blend::Add},
    {"ParticleTintedAdd", 32, 32, -48, 0.7, 0.7, Image::argb(160, 150, 90, 40), Blend::Add},
    {"ParticleGrownOver", 20, 28, 75, 3.1, 2.4, ~0u, Blend::Over},
    {"SmallestPictureAdd", 2, 3, 40, 7.0, 5.0, ~0u, Blend::Add},
    {"LargestSmallPictureOver", 64, 64, -20, 1.2, 0.9, ~0u, Blend::Over},
    {"ParticleFadedOver", 24, 24, 200, 1.0, 1.0, Image::argb(100, 90, 100, 60), Blend::Over},
    {"SmallDestinationOut", 11, 9, 15, 2.0, 1.0, ~0u, Blend::DestinationOut},
    {"LargeTintedOver", 90, 70, 25, 1.1, 0.9, Image::argb(230, 40, 200, 90), Blend::Over},
    {"LargestFramedPictureOver", 510, 500, -65, 0.35, 0.3, ~0u, Blend::Over},
};

class Kernels : public ::testing::TestWithParam<RasterCase> {};

TEST_P(Kernels, WideLoopDrawsThePortablePixels) {
  // The wide loops use AVX2 instructions, so there is nothing to compare on a CPU without them.
  if (!cpuHasAvx2()) GTEST_SKIP() << "no AVX2 on this CPU";
  const RasterCase& c = GetParam();
  const Image picture = pattern(c.pictureWidth, c.pictureHeight);
  const int side = 200;
  Image background = test::filledImage(side, side, 0);
  for (std::size_t i = 0; i < background.pixels.size(); ++i) {
    // 7 and 256 share no factor, so any 256 pixels in a row go through every alpha value once.
    const unsigned a = (i * 7) % 256;
    background.pixels[i] = Image::argb(std::uint8_t(a), test::mul255(i % 256, a),
                                       test::mul255((i / 3) % 256, a), test::mul255(90, a));
  }
  const double r = c.degrees * kPi / 180.0;
  const PixelTransform toSurface =
      PixelTransform{1, 0, 0, 1, side / 2.0 + 0.37, side / 2.0 - 0.21} *
      PixelTransform{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0} *
      PixelTransform{c.scaleX, 0, 0, c.scaleY, 0, 0} *
      PixelTransform{1, 0, 0, 1, -c.pictureWidth / 2.0, -c.pictureHeight / 2.0};
  const BilinearQuadRasterizer::Quad quad{
      &picture, {0, 0, picture.width, picture.height}, toSurface.inverted(), c.color, c.blend};
  // Both surfaces start equal and gather the draws of all three boxes. The boxes overlap, so later
  // draws also blend over pixels that earlier ones left.
  Image portable = background, wide = background;
  // Boxes that cut the quad at odd columns leave every kind of row end.
  for (const PixelBox box :
       {PixelBox{0, 0, side, side}, PixelBox{3, 5, 97, 190}, PixelBox{101, 0, 61, side}}) {
    BilinearQuadRasterizer(BilinearQuadRasterizer::Kernel::Portable).draw(portable, box, quad);
    BilinearQuadRasterizer(BilinearQuadRasterizer::Kernel::Wide).draw(wide, box, quad);
  }
  int changed = 0;
  for (std::size_t i = 0; i < wide.pixels.size(); ++i) {
    // Stops at the first difference; the message gives column and row, taken from the index with
    // 200 pixels a row.
    ASSERT_EQ(wide.pixels[i], portable.pixels[i]) << "pixel " << i % side << "," << i / side;
    changed += wide.pixels[i] != background.pixels[i];
  }
  EXPECT_GT(changed, 0) << "the quad drew nothing";
}

INSTANTIATE_TEST_SUITE_P(BilinearQuadRasterizer, Kernels, ::testing::ValuesIn(kKernelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BilinearQuadRasterizer, DrawsOnlyInsideTheBox) {
  const Image picture = test::filledImage(20, 20, 0xffffffffu);
  Image surface = test::filledImage(40, 40, 0);
  // 0.7071 is the sine and cosine of 45 degrees. The square stands on its corner around (20, 20)
  // and reaches about 14 pixels each way, so it would cross column 20 if the box did not stop it.
  const PixelTransform toSource = (PixelTransform{0.7071, 0.7071, -0.7071, 0.7071, 20, 20} *
                                   PixelTransform{1, 0, 0, 1, -10, -10})
                                      .inverted();
  BilinearQuadRasterizer rasterizer;
  rasterizer.draw(surface, {0, 0, 20, 40}, {&picture, {0, 0, 20, 20}, toSource, ~0u, Blend::Over});
  for (int y = 0; y < 40; ++y) {
    for (int x = 20; x < 40; ++x) ASSERT_EQ(surface.at(x, y), 0u) << x << "," << y;
  }
  // The last column inside the box, near the middle of the white square, must be fully drawn: the
  // cut is exact and not a pixel early.
  EXPECT_EQ(surface.at(19, 20), 0xffffffffu);
}

// Small pictures keep a framed copy between draws: it must follow their pixels.
TEST(BilinearQuadRasterizer, KeptCopyFollowsChangedPixels) {
  Image picture = pattern(12, 12);
  // 0.8 and 0.6 make a pure turn, as their squares add up to 1; the picture's centre lands on (20,
  // 20).
  const PixelTransform toSource =
      (PixelTransform{0.8, 0.6, -0.6, 0.8, 20, 20} * PixelTransform{1, 0, 0, 1, -6, -6}).inverted();
  const BilinearQuadRasterizer::Quad quad{&picture, {0, 0, 12, 12}, toSource, ~0u, Blend::Over};
  BilinearQuadRasterizer rasterizer;
  Image first = test::filledImage(40, 40, 0), second = first;
  rasterizer.draw(first, {0, 0, 40, 40}, quad);
  for (std::uint32_t& p : picture.pixels) p = 0xff00ff00u;
  // Writing to the pixels does not tell the picture anything. This call has to follow such writes,
  // or the next draw may use the copy framed from the old pixels.
  picture.pixelsChanged();
  rasterizer.draw(second, {0, 0, 40, 40}, quad);
  EXPECT_NE(first.pixels, second.pixels);
  // The centre of the quad reads only opaque texels of one colour, so the result is exact.
  EXPECT_EQ(second.at(20, 20), 0xff00ff00u);
}

// Regions of one page (a skeleton's parts, small and large) keep their framed copies side by
// side, draw as copies of their own pixels would, and follow changed pixels.
TEST(BilinearQuadRasterizer, KeepsFramedCopiesOfSeveralRegions) {
  Image page = pattern(160, 80);
  const PixelBox regions[] = {{0, 0, 30, 30}, {40, 0, 110, 75}};
  // Makes a new rasterizer for each draw, so any copy kept from one draw to the next has to live
  // in the picture and not in the rasterizer.
  auto drawn = [](const Image& picture, const PixelBox& src) {
    const PixelTransform toSource =
        (PixelTransform{0.8, 0.6, -0.6, 0.8, 60, 60} *
         PixelTransform{1, 0, 0, 1, -src.width / 2.0, -src.height / 2.0})
            .inverted();
    Image surface = test::filledImage(120, 120, Image::argb(255, 10, 20, 30));
    BilinearQuadRasterizer().draw(surface, {0, 0, 120, 120},
                                  {&picture, src, toSource, ~0u, Blend::Over});
    return surface;
  };
  // Cuts the region out into a picture of its own, where no neighbours exist. If drawing from the
  // page read past the region's border, the edges would differ from this.
  auto alone = [&](const PixelBox& src) {
    Image copy = test::filledImage(src.width, src.height, 0);
    for (int y = 0; y < src.height; ++y) {
      for (int x = 0; x < src.width; ++x) copy.at(x, y) = page.at(src.x + x, src.y + y);
    }
    return drawn(copy, {0, 0, src.width, src.height});
  };
  // The first round creates the framed copies and the second draws with them in place; both must
  // give the same pixels.
  for (int round = 0; round < 2; ++round) {
    for (const PixelBox& src : regions) {
      EXPECT_EQ(drawn(page, src).pixels, alone(src).pixels) << round << " " << src.width;
    }
  }
  // One entry for each region, although each was drawn twice.
  EXPECT_EQ(page.framedCache.size(), 2u);
  for (std::uint32_t& p : page.pixels) p = 0xff00ff00u;
  page.pixelsChanged();
  for (const PixelBox& src : regions) EXPECT_EQ(drawn(page, src).at(60, 60), 0xff00ff00u);
}

// Footprints reading only clear texels (a part's see-through surroundings and holes) leave the
// surface exactly as the portable loop does.
TEST(BilinearQuadRasterizer, ClearPartsDrawThePortablePixels) {
  if (!cpuHasAvx2()) GTEST_SKIP() << "no AVX2 on this CPU";
  Image picture = pattern(100, 90);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const int dx = x - 50, dy = y - 45;
      // Leaves a ring between radius 12 and 40 around (50, 45), clear inside and outside.
      if (dx * dx + dy * dy > 40 * 40 || (dx * dx + dy * dy < 12 * 12)) picture.at(x, y) = 0;
    }
  }
  const PixelTransform toSource =
      (PixelTransform{0.7, 0.3, -0.3, 0.7, 60, 60} * PixelTransform{1, 0, 0, 1, -50, -45})
          .inverted();
  const Image background = pattern(120, 120);
  Image portable = background, wide = background;
  const BilinearQuadRasterizer::Quad quad{&picture, {0, 0, 100, 90}, toSource, ~0u, Blend::Over};
  BilinearQuadRasterizer(BilinearQuadRasterizer::Kernel::Portable)
      .draw(portable, {0, 0, 120, 120}, quad);
  BilinearQuadRasterizer(BilinearQuadRasterizer::Kernel::Wide).draw(wide, {0, 0, 120, 120}, quad);
  EXPECT_EQ(wide.pixels, portable.pixels);
  EXPECT_EQ(wide.at(60, 60), background.at(60, 60)) << "the hole is drawn";
  // The transform scales by about 0.76, so a point 20 pixels below the centre lies about 26 texels
  // out, inside the ring. The centre itself falls in the hole.
  EXPECT_NE(wide.at(60, 80), background.at(60, 80)) << "the ring is not drawn";
}

// A shape with clear corners: rows are cut to the footprints that may reach its shown pixels.
// The same shape with one shown pixel in its top-left corner (which leaves nothing to cut) must
// draw the same pixels everywhere that pixel's footprints do not reach.
struct CornerCase {
  const char* name;
  int side;
  double degrees, scale;
  Blend blend;
};

const CornerCase kCornerCases[] = {
    {"ParticleDisc", 24, 33, 1.4, Blend::Add},
    {"TurnedPartDisc", 150, -62, 0.9, Blend::Over},
    {"FlatSumDisc", 60, 45, 1.0, Blend::Over},
    {"FlatDifferenceDisc", 60, -45, 1.0, Blend::DestinationOut},
    {"LargePartDisc", 300, 100, 0.5, Blend::Over},
};

void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.name; }

class ShapeCorners : public ::testing::TestWithParam<CornerCase> {};

TEST_P(ShapeCorners, LeaveOutOnlyPixelsThatStayTheSame) {
  const CornerCase& c = GetParam();
  Image disc = pattern(c.side, c.side);
  for (int y = 0; y < c.side; ++y) {
    for (int x = 0; x < c.side; ++x) {
      // Distances are taken from pixel centres, so the disc is symmetric for even and odd sides.
      const double dx = x + 0.5 - c.side / 2.0, dy = y + 0.5 - c.side / 2.0;
      if (dx * dx + dy * dy > c.side * c.side / 4.0) disc.at(x, y) = 0;
    }
  }
  Image marked = disc;
  // One visible pixel in the corner stretches the shape's shown area to that corner, so its rows
  // cannot be cut there.
  marked.at(0, 0) = 0xff808080u;
  const int side = 200;
  const double r = c.degrees * kPi / 180.0;
  const PixelTransform toSource =
      (PixelTransform{1, 0, 0, 1, side / 2.0 + 0.3, side / 2.0 - 0.4} *
       PixelTransform{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0} *
       PixelTransform{c.scale, 0, 0, c.scale, 0, 0} *
       PixelTransform{1, 0, 0, 1, -c.side / 2.0, -c.side / 2.0})
          .inverted();
  const Image background = pattern(side, side);
  for (const auto kernel :
       {BilinearQuadRasterizer::Kernel::Portable, BilinearQuadRasterizer::Kernel::Wide}) {
    Image cut = background, whole = background;
    BilinearQuadRasterizer(kernel).draw(cut, {0, 0, side, side},
                                        {&disc, {0, 0, c.side, c.side}, toSource, ~0u, c.blend});
    BilinearQuadRasterizer(kernel).draw(whole, {0, 0, side, side},
                                        {&marked, {0, 0, c.side, c.side}, toSource, ~0u, c.blend});
    int compared = 0;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const PixelPoint p = toSource.apply(x + 0.5, y + 0.5);
        // Near the corner the marked pixel may rightly show. Its centre is at 0.5 and bilinear
        // reading reaches one texel further, to 1.5, so a margin of 3 is ample.
        if (p.x < 3 && p.y < 3) continue;
        ASSERT_EQ(cut.at(x, y), whole.at(x, y)) << x << "," << y;
        // Counts only pixels that the disc changed, so that matching background does not pass for
        // a drawn disc.
        compared += cut.at(x, y) != background.at(x, y);
      }
    }
    // A disc fills about 0.79 of its square, so half the scaled square is a safe minimum: for side
    // 24 and scale 1.4 that is 564 of some 887 pixels.
    EXPECT_GT(compared, c.side * c.side * c.scale * c.scale / 2) << "the disc drew little";
  }
}

INSTANTIATE_TEST_SUITE_P(BilinearQuadRasterizer, ShapeCorners, ::testing::ValuesIn(kCornerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A small picture drawn into itself reads its pixels as they were before the draw, not a copy
// kept from earlier.
TEST(BilinearQuadRasterizer, DrawsASmallPictureIntoItself) {
  Image picture = pattern(16, 16);
  // The copy is taken before the draw, which overwrites its own source.
  Image copy = picture;
  const PixelTransform toSource =
      (PixelTransform{0.5, 0.3, -0.3, 0.5, 8, 8} * PixelTransform{1, 0, 0, 1, -8, -8}).inverted();
  BilinearQuadRasterizer rasterizer;
  rasterizer.draw(picture, {0, 0, 16, 16}, {&picture, {0, 0, 16, 16}, toSource, ~0u, Blend::Add});
  // The expected result has the same start and the same source pixels, but reads them from a
  // separate picture that the draw does not touch.
  Image expected = copy;
  rasterizer.draw(expected, {0, 0, 16, 16}, {&copy, {0, 0, 16, 16}, toSource, ~0u, Blend::Add});
  EXPECT_EQ(picture.pixels, expected.pixels);
}

// Random small and large quads, scales, turns and clip boxes, near and past the surface's edges:
// the AVX2 loops draw the portable loops' pixels and nothing outside the box. (Run under
// AddressSanitizer, this also checks that no read or write leaves the pictures.)
TEST(BilinearQuadRasterizer, RandomQuadsAgreeAndStayInTheirBox) {
  if (!cpuHasAvx2()) GTEST_SKIP() << "no AVX2 on this CPU";
  // The fixed seed repeats the same sequence, so a round number in a failure message leads back to
  // the same quad.
  std::mt19937 rng(7);
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  const int side = 96;
  const Blend blends[] = {Blend::Over, Blend::Add, Blend::DestinationOut};
  for (int round = 0; round < 300; ++round) {
    // Sizes run from 1 to 80, so pictures a single pixel wide or high are included.
    const int w = 1 + int(rng() % 80), h = 1 + int(rng() % 80);
    const Image picture = pattern(w, h);
    const double r = uniform(-kPi, kPi), sx = uniform(0.1, 4.0), sy = uniform(0.1, 4.0);
    // The centre may lie up to 20 pixels outside the surface, so many quads are cut by its edges.
    const PixelTransform toSurface =
        PixelTransform{1, 0, 0, 1, uniform(-20, side + 20), uniform(-20, side + 20)} *
        PixelTransform{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0} *
        PixelTransform{sx, 0, 0, sy, 0, 0} * PixelTransform{1, 0, 0, 1, -w / 2.0, -h / 2.0};
    const std::uint32_t color = rng() % 2 ? ~0u : Image::argb(200, 150, 90, 40);
    const BilinearQuadRasterizer::Quad quad{
        &picture, {0, 0, w, h}, toSurface.inverted(), color, blends[rng() % 3]};
    const int bx = int(rng() % side), by = int(rng() % side);
    // The start is at most 95, so the remainder is never taken by zero, and the box always ends
    // within the surface: from 95 the only width is 1.
    const PixelBox box{bx, by, 1 + int(rng() % (side - bx)), 1 + int(rng() % (side - by))};
    const Image background = pattern(side, side);
    Image portable = background, wide = background;
    BilinearQuadRasterizer(BilinearQuadRasterizer::Kernel::Portable).draw(portable, box, quad);
    BilinearQuadRasterizer(BilinearQuadRasterizer::Kernel::Wide).draw(wide, box, quad);
    ASSERT_EQ(wide.pixels, portable.pixels) << "round " << round;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        // The right and bottom edges are exclusive.
        const bool inBox = x >= box.x && x < box.right() && y >= box.y && y < box.bottom();
        if (!inBox) {
          // Checking the wide result is enough, since the portable one was just found equal to it.
          ASSERT_EQ(wide.at(x, y), background.at(x, y)) << "round " << round;
        }
      }
    }
  }
}

}  // namespace
}  // namespace engine
