/*
 * Checks the scalar pixel arithmetic against exact formulas and known results, then uses the
 * scalar functions as the reference for the AVX2 ones, which handle eight pixels at a time.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "render/PixelMath.h"
#include "render/TexturedQuad.h"

namespace engine {
namespace {

// x · y / 255 rounded to the nearest, for every pair of channels.
TEST(PixelMath, Mul255RoundsEveryProductOfTwoChannels) {
  for (std::uint32_t x = 0; x < 256; ++x) {
    for (std::uint32_t y = 0; y < 256; ++y) {
      // This is x · y / 255 + 1/2 rounded down in integers: 1 × 127 gives 509 / 510 = 0, and 1 ×
      // 128 gives 511 / 510 = 1.
      ASSERT_EQ(pixel::mul255(x, y), (2 * x * y + 255) / 510) << x << " × " << y;
    }
  }
}

TEST(PixelMath, OverOfOpaqueReplacesAndOfTransparentKeeps) {
  EXPECT_EQ(pixel::over(0xff102030u, 0x80405060u), 0xff102030u);
  EXPECT_EQ(pixel::over(0x00000000u, 0x80405060u), 0x80405060u);
  // Half-transparent red over opaque blue: red stays, blue is halved (rounded), alpha saturates.
  EXPECT_EQ(pixel::over(0x80800000u, 0xff0000ffu), 0xff80007fu);
}

#if defined(VELLAMOOR_PIXEL_WIDE)
// The target attribute allows AVX2 in this function alone, so the caller must check the CPU before
// entering it.
__attribute__((target("avx2"))) void expectWideMatchesScalar() {
  alignas(32) std::uint32_t s[8], d[8], cut[8], over[8];
  for (std::uint32_t round = 0; round < 4096; ++round) {
    for (std::uint32_t i = 0; i < 8; ++i) {
      const std::uint32_t a = (round * 37 + i * 101) & 0xffu;
      const std::uint32_t c = (round * 11 + i * 53) % (a + 1);  // premultiplied: channel ≤ alpha
      // Round 1, pixel 0 has a = 37 and c = 11, giving red 11, green 5 and blue 26, none above
      // alpha.
      s[i] = a << 24 | c << 16 | (c / 2) << 8 | (a - c);
      d[i] = (round * 2654435761u) ^ (i * 40503u);
    }
    const __m256i vs = _mm256_load_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i vd = _mm256_load_si256(reinterpret_cast<const __m256i*>(d));
    _mm256_store_si256(reinterpret_cast<__m256i*>(cut), pixel::cutEight(vd, vs));
    _mm256_store_si256(reinterpret_cast<__m256i*>(over), pixel::overEight(vd, vs));
    for (int i = 0; i < 8; ++i) {
      ASSERT_EQ(cut[i], pixel::cut(d[i], s[i])) << "round " << round << " pixel " << i;
      ASSERT_EQ(over[i], pixel::addSaturated(s[i], pixel::cut(d[i], s[i])));
    }
  }
}

TEST(PixelMath, EightAtATimeGivesTheScalarPixels) {
  if (!cpuHasAvx2()) GTEST_SKIP() << "no AVX2 on this CPU";
  expectWideMatchesScalar();
}
#endif

}  // namespace
}  // namespace engine
