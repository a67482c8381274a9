#include <gtest/gtest.h>
#include <pixman.h>

#include <random>

#include "PixelFixtures.h"
#include "render/PixelBlit.h"

namespace engine {
namespace {

// Every alpha, opaque and empty runs, and colours above their alpha (not premultiplied), which
// pixman saturates.
Image noise(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  Image img = test::filledImage(w, h, 0);
  for (std::uint32_t& p : img.pixels) {
    const unsigned kind = rng() % 4;
    p = kind == 0 ? 0u : kind == 1 ? (0xff000000u | (rng() & 0xffffffu)) : std::uint32_t(rng());
  }
  return img;
}

// pixman's own "over" of `source` onto `box` of `target`.
void pixmanOver(Image& target, const PixelBox& box, const Image& source) {
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, target.width, target.height,
                                                 target.pixels.data(), target.width * 4);
  pixman_image_t* src =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, source.width, source.height,
                               const_cast<std::uint32_t*>(source.pixels.data()), source.width * 4);
  pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, box.x, box.y, box.width,
                           box.height);
  pixman_image_unref(src);
  pixman_image_unref(dst);
}

TEST(PixelBlit, OverMatchesPixmanByteForByte) {
  // Boxes against the surface's right edge too, where a row's last pixels cannot go as a group.
  for (int width : {1, 7, 8, 9, 16, 23, 40}) {
    for (int x : {3, 50 - width}) {
      const Image source = noise(width, 5, unsigned(width));
      const PixelBox box{x, 2, width, 5};
      Image expected = noise(50, 9, 99);
      Image wide = expected, portable = expected;
      pixmanOver(expected, box, source);
      PixelBlit::over(wide, box, source.pixels.data(), source.width);
      PixelBlit::overPortable(portable, box, source.pixels.data(), source.width);
      EXPECT_EQ(wide.pixels, expected.pixels) << width << " at " << x;
      EXPECT_EQ(portable.pixels, expected.pixels) << width << " at " << x;
    }
  }
}

}  // namespace
}  // namespace engine
