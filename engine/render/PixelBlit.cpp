/*
 * Writes source pixels straight into a surface's rows, blended or copied, and fills boxes with one
 * colour. Each entry point turns the box into row pointers: target rows lie target.width pixels
 * apart, source rows stride pixels apart. The blend goes to a wide loop where the build and the
 * CPU have one, otherwise to the one-pixel loop, which also takes row ends the wide loops leave
 * over. Nothing here clips, so the box must already lie within the target and the source must
 * cover it.
 */
#include "render/PixelBlit.h"

#include <algorithm>
#include <cstring>

#include "render/PixelMath.h"
#include "render/TexturedQuad.h"

namespace engine {
namespace {

inline void overRow(std::uint32_t* d, const std::uint32_t* s, int n) {
  for (int x = 0; x < n; ++x) d[x] = pixel::over(s[x], d[x]);
}

#if defined(VELLAMOOR_PIXEL_WIDE)
__attribute__((target("avx2"))) void overRowsWide(Image& target, const PixelBox& box,
                                                  const std::uint32_t* first, int stride) {
  // The last one to seven pixels of a row go as a group too where eight pixels fit in the surface
  // row: the source lanes past the row read as transparent, which leaves those pixels unchanged.
  const int rest = box.width % 8;
  // With a target 100 wide and a box 10 wide, rest is 2. At box.x 80 the last group ends at 80 +
  // 10 - 2 + 8 = 96 and fits; at box.x 90 it would end at 106, in the next row or past the buffer.
  const bool tails = rest != 0 && box.x + box.width - rest + 8 <= target.width;
  // Lane i is set where rest > i, so a rest of 3 loads lanes 0, 1 and 2 and leaves the other five
  // at zero without reading their memory.
  const __m256i tailMask =
      _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  for (int y = 0; y < box.height; ++y) {
    std::uint32_t* d = &target.pixels[std::size_t(box.y + y) * target.width + box.x];
    const std::uint32_t* s = first + std::ptrdiff_t(y) * stride;
    int x = 0;
    for (; x + 8 <= box.width; x += 8) {
      const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
      // All-zero source pixels leave the surface as it is, so the group needs neither a load nor a
      // store.
      if (_mm256_testz_si256(src, src)) continue;
      __m256i* out = reinterpret_cast<__m256i*>(d + x);
      _mm256_storeu_si256(
          out, pixel::allOpaque(src) ? src : pixel::overEight(_mm256_loadu_si256(out), src));
    }
    if (x == box.width) continue;
    if (tails) {
      const __m256i src = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + x), tailMask);
      if (!_mm256_testz_si256(src, src)) {
        __m256i* out = reinterpret_cast<__m256i*>(d + x);
        _mm256_storeu_si256(out, pixel::overEight(_mm256_loadu_si256(out), src));
      }
      continue;
    }
    // Near the surface's right edge a full group does not fit, so the last pixels go one by one.
    overRow(d + x, s + x, box.width - x);
  }
}

#elif defined(VELLAMOOR_PIXEL_WASM)
void overRowsWide(Image& target, const PixelBox& box, const std::uint32_t* first, int stride) {
  for (int y = 0; y < box.height; ++y) {
    std::uint32_t* d = &target.pixels[std::size_t(box.y + y) * target.width + box.x];
    const std::uint32_t* s = first + std::ptrdiff_t(y) * stride;
    int x = 0;
    for (; x + 4 <= box.width; x += 4) {
      const v128_t src = wasm_v128_load(s + x);
      if (!wasm_v128_any_true(src)) continue;
      wasm_v128_store(
          d + x, pixel::allOpaqueFour(src) ? src : pixel::overFour(wasm_v128_load(d + x), src));
    }
    overRow(d + x, s + x, box.width - x);
  }
}
#endif

}  // namespace

void PixelBlit::over(Image& target, const PixelBox& box, const std::uint32_t* first, int stride) {
#if defined(VELLAMOOR_PIXEL_WIDE)
  if (!box.empty() && cpuHasAvx2()) {
    overRowsWide(target, box, first, stride);
    return;
  }
#elif defined(VELLAMOOR_PIXEL_WASM)
  overRowsWide(target, box, first, stride);
  return;
#endif
  overPortable(target, box, first, stride);
}

void PixelBlit::copy(Image& target, const PixelBox& box, const std::uint32_t* first, int stride) {
  for (int y = 0; y < box.height; ++y) {
    std::memcpy(&target.pixels[std::size_t(box.y + y) * target.width + box.x],
                first + std::ptrdiff_t(y) * stride, std::size_t(box.width) * sizeof(std::uint32_t));
  }
}

void PixelBlit::fill(Image& target, const PixelBox& box, std::uint32_t pixel) {
  if (box.empty()) return;
  // One row filled, the others copied from it: the library's copy is wide everywhere.
  std::uint32_t* first = &target.pixels[std::size_t(box.y) * target.width + box.x];
  std::fill_n(first, box.width, pixel);
  // Row 0 is the pattern, so the copies start at row 1; a box one row high needs none.
  for (int y = 1; y < box.height; ++y) {
    std::memcpy(first + std::size_t(y) * target.width, first,
                std::size_t(box.width) * sizeof(std::uint32_t));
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
