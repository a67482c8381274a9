#include "render/PixelBlit.h"

#include <cstring>

#include "render/TexturedQuad.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define VELLAMOOR_WIDE_BLIT 1
#endif

namespace engine {
namespace {

// d × (255 − source alpha) / 255 + s per channel, rounded and saturated as pixman does.
inline std::uint32_t overPixel(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t alpha = s >> 24;
  if (alpha == 255) return s;
  if (s == 0) return d;
  const std::uint32_t inverse = 255 - alpha;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t t = ((d >> shift) & 0xffu) * inverse + 0x80u;
    const std::uint32_t v = ((s >> shift) & 0xffu) + ((t * 0x101u) >> 16);
    out |= (v > 255 ? 255u : v) << shift;
  }
  return out;
}

inline void overRow(std::uint32_t* d, const std::uint32_t* s, int n) {
  for (int x = 0; x < n; ++x) d[x] = overPixel(s[x], d[x]);
}

#if defined(VELLAMOOR_WIDE_BLIT)
// Channels (16-bit lanes) × the inverse alpha that `spread` picks out of `inverse`, / 255.
__attribute__((target("avx2"), always_inline)) inline __m256i cutWide(__m256i channels,
                                                                      __m256i inverse,
                                                                      __m256i spread) {
  const __m256i t = _mm256_adds_epu16(
      _mm256_mullo_epi16(channels, _mm256_shuffle_epi8(inverse, spread)), _mm256_set1_epi16(0x80));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(0x101));
}

// Eight source pixels over the eight surface pixels at `out`.
__attribute__((target("avx2"), always_inline)) inline void blendEight(__m256i* out, __m256i src,
                                                                      __m256i spreadLow,
                                                                      __m256i spreadHigh) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i dst = _mm256_loadu_si256(out);
  const __m256i inverse = _mm256_xor_si256(src, _mm256_set1_epi32(-1));
  const __m256i low = cutWide(_mm256_unpacklo_epi8(dst, zero), inverse, spreadLow);
  const __m256i high = cutWide(_mm256_unpackhi_epi8(dst, zero), inverse, spreadHigh);
  _mm256_storeu_si256(out, _mm256_adds_epu8(src, _mm256_packus_epi16(low, high)));
}

__attribute__((target("avx2"))) void overRowsWide(Image& target, const PixelBox& box,
                                                  const std::uint32_t* first, int stride) {
  const __m256i kAlpha = _mm256_set1_epi32(int(0xff000000u));
  // Inverse alpha of pixels 0, 1 (and 2, 3) of each 128-bit half into 16-bit lanes.
  const __m256i spreadLow =
      _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3, -1,
                       3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  const __m256i spreadHigh =
      _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1, 11,
                       -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
  // The last one to seven pixels of a row go as a group too where eight pixels fit in the surface
  // row: the source lanes past the row read as transparent, which leaves those pixels unchanged.
  const int rest = box.width % 8;
  const bool tails = rest != 0 && box.x + box.width - rest + 8 <= target.width;
  const __m256i tailMask =
      _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  for (int y = 0; y < box.height; ++y) {
    std::uint32_t* d = &target.pixels[std::size_t(box.y + y) * target.width + box.x];
    const std::uint32_t* s = first + std::ptrdiff_t(y) * stride;
    int x = 0;
    for (; x + 8 <= box.width; x += 8) {
      const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
      if (_mm256_testz_si256(src, src)) continue;
      __m256i* out = reinterpret_cast<__m256i*>(d + x);
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(src, kAlpha), kAlpha)) == -1) {
        _mm256_storeu_si256(out, src);
        continue;
      }
      blendEight(out, src, spreadLow, spreadHigh);
    }
    if (x == box.width) continue;
    if (tails) {
      const __m256i src = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + x), tailMask);
      if (!_mm256_testz_si256(src, src)) {
        blendEight(reinterpret_cast<__m256i*>(d + x), src, spreadLow, spreadHigh);
      }
      continue;
    }
    overRow(d + x, s + x, box.width - x);
  }
}

#endif

}  // namespace

void PixelBlit::over(Image& target, const PixelBox& box, const std::uint32_t* first, int stride) {
#if defined(VELLAMOOR_WIDE_BLIT)
  if (!box.empty() && cpuHasAvx2()) {
    overRowsWide(target, box, first, stride);
    return;
  }
#endif
  overPortable(target, box, first, stride);
}

void PixelBlit::copy(Image& target, const PixelBox& box, const std::uint32_t* first, int stride) {
  for (int y = 0; y < box.height; ++y) {
    std::memcpy(&target.pixels[std::size_t(box.y + y) * target.width + box.x],
                first + std::ptrdiff_t(y) * stride, std::size_t(box.width) * sizeof(std::uint32_t));
  }
}

void PixelBlit::overPortable(Image& target, const PixelBox& box, const std::uint32_t* first,
                             int stride) {
  for (int y = 0; y < box.height; ++y) {
    overRow(&target.pixels[std::size_t(box.y + y) * target.width + box.x],
            first + std::ptrdiff_t(y) * stride, box.width);
  }
}

}  // namespace engine
