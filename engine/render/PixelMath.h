#pragma once

#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

// The renderer kernels' shared pixel maths on premultiplied ARGB (8-bit channels): the rounded
// division by 255, the "cut" (what "over" keeps of the surface, and all of "destination out")
// and "over" itself, one pixel at a time, eight at a time with AVX2 and four with wasm SIMD.
// Every form rounds as pixman does, so all kernels agree with pixman and with each other to the
// byte.
namespace engine::pixel {

// x / 255, rounded, for 0 ≤ x ≤ 255 · 255 (exact for every product of two channels). Works lane
// by lane on the compiler's vector types too.
template <class V>
inline V div255(V x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// x · y / 255, rounded (x, y ≤ 255).
inline std::uint32_t mul255(std::uint32_t x, std::uint32_t y) { return div255(x * y); }

// Every channel of `p` × `factor` / 255.
inline std::uint32_t scale(std::uint32_t p, std::uint32_t factor) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) out |= mul255((p >> shift) & 0xffu, factor) << shift;
  return out;
}

// The cut: every channel of the surface pixel `d` × (255 − alpha of `s`) / 255.
inline std::uint32_t cut(std::uint32_t d, std::uint32_t s) { return scale(d, 255 - (s >> 24)); }

// s + d per channel, saturated.
inline std::uint32_t addSaturated(std::uint32_t s, std::uint32_t d) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t v = ((s >> shift) & 0xffu) + ((d >> shift) & 0xffu);
    out |= (v > 255 ? 255u : v) << shift;
  }
  return out;
}

// Premultiplied "over": s + the cut of d, saturated.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
  if (s >> 24 == 255) return s;
  if (s == 0) return d;
  return addSaturated(s, cut(d, s));
}

#if defined(__x86_64__)
#define VELLAMOOR_PIXEL_WIDE 1
#define VELLAMOOR_PIXEL_AVX2 __attribute__((target("avx2"), always_inline)) inline

// x / 255, rounded, per 16-bit lane (x ≤ 255 · 255): the same result as div255.
VELLAMOOR_PIXEL_AVX2 __m256i div255Wide(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(0x80)), _mm256_set1_epi16(0x101));
}

// a · b / 255, rounded, per 16-bit lane (a, b ≤ 255).
VELLAMOOR_PIXEL_AVX2 __m256i mul255Wide(__m256i a, __m256i b) {
  return div255Wide(_mm256_mullo_epi16(a, b));
}

// The cut of eight surface pixels `d` by eight source pixels `s`.
VELLAMOOR_PIXEL_AVX2 __m256i cutEight(__m256i d, __m256i s) {
  // The inverse alpha of pixels 0, 1 (low) and 2, 3 (high) of each 128-bit half, in the 16-bit
  // lanes of their channels.
  const __m256i spreadLow =
      _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3, -1,
                       3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  const __m256i spreadHigh =
      _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1, 11,
                       -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i inverse = _mm256_xor_si256(s, _mm256_set1_epi32(-1));
  const __m256i low =
      mul255Wide(_mm256_unpacklo_epi8(d, zero), _mm256_shuffle_epi8(inverse, spreadLow));
  const __m256i high =
      mul255Wide(_mm256_unpackhi_epi8(d, zero), _mm256_shuffle_epi8(inverse, spreadHigh));
  return _mm256_packus_epi16(low, high);
}

// "over" of eight source pixels `s` on eight surface pixels `d`.
VELLAMOOR_PIXEL_AVX2 __m256i overEight(__m256i d, __m256i s) {
  return _mm256_adds_epu8(s, cutEight(d, s));
}

// Whether all eight pixels are opaque.
VELLAMOOR_PIXEL_AVX2 bool allOpaque(__m256i s) {
  const __m256i alpha = _mm256_set1_epi32(int(0xff000000u));
  return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alpha), alpha)) == -1;
}
#elif defined(__wasm_simd128__)
// The same, four pixels at a time with wasm SIMD.
#define VELLAMOOR_PIXEL_WASM 1

// a · b / 255, rounded, per 16-bit lane (a, b ≤ 255): the same result as mul255 (every sum stays
// below 2^16).
inline v128_t mul255Lanes(v128_t a, v128_t b) {
  const v128_t x = wasm_i16x8_add(wasm_i16x8_mul(a, b), wasm_i16x8_splat(0x80));
  return wasm_u16x8_shr(wasm_i16x8_add(x, wasm_u16x8_shr(x, 8)), 8);
}

// The cut of four surface pixels `d` by four source pixels `s`.
inline v128_t cutFour(v128_t d, v128_t s) {
  const v128_t inverse = wasm_v128_not(s), zero = wasm_i32x4_splat(0);
  // The inverse alpha of pixels 0, 1 and 2, 3 in the 16-bit lanes of their channels.
  const v128_t low =
      wasm_i8x16_shuffle(inverse, zero, 3, 16, 3, 16, 3, 16, 3, 16, 7, 16, 7, 16, 7, 16, 7, 16);
  const v128_t high = wasm_i8x16_shuffle(inverse, zero, 11, 16, 11, 16, 11, 16, 11, 16, 15, 16, 15,
                                         16, 15, 16, 15, 16);
  return wasm_u8x16_narrow_i16x8(mul255Lanes(wasm_u16x8_extend_low_u8x16(d), low),
                                 mul255Lanes(wasm_u16x8_extend_high_u8x16(d), high));
}

// "over" of four source pixels `s` on four surface pixels `d`.
inline v128_t overFour(v128_t d, v128_t s) { return wasm_u8x16_add_sat(s, cutFour(d, s)); }

// Whether all four pixels are opaque (alpha 255: the word at least 0xff000000).
inline bool allOpaqueFour(v128_t s) {
  return wasm_i32x4_all_true(wasm_u32x4_ge(s, wasm_i32x4_splat(int(0xff000000u))));
}
#endif

}  // namespace engine::pixel
