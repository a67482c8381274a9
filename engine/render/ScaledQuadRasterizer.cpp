#include "render/ScaledQuadRasterizer.h"

#include <pixman.h>

#include <algorithm>
#include <cstring>

#include "render/PixelMath.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define VELLAMOOR_WIDE_SCALED 1
#elif defined(VELLAMOOR_PIXEL_WASM)
#define VELLAMOOR_WIDE_SCALED_WASM 1
#endif

namespace engine {
namespace {

using Blend = ScaledQuadRasterizer::Blend;

// Weights are 7-bit: a texel pair's weights sum to this.
constexpr unsigned kWeightOne = 128;

// One surface row: `top` (and `bottom` when `bottomWeight` is not zero) are source rows, the
// pair of surface column i starts at index[i] in them.
struct Row {
  std::uint32_t* dst;
  const std::uint32_t* top;
  const std::uint32_t* bottom;
  unsigned bottomWeight;
  const std::int32_t* index;
  const std::uint64_t* weights;
  int count;
  std::uint32_t color;
  // Per four surface columns from the row start, where eight texels from groupBase[g] hold
  // their pairs: the texel order that lines the pairs up. Null where they do not fit.
  const std::int32_t* groupBase;
  const std::int32_t* groupOrder;
};

// pixman's 16.16 position of the texel pair that surface pixel i reads: the pixel centre through
// the 16.16 map (rounded as pixman rounds it), less half a texel.
std::int64_t pairPosition(std::int32_t scale, std::int32_t offset, int i) {
  const std::int64_t s = scale;
  return s * i + offset + ((s * 0x8000 + 0x8000) >> 16) - 0x8000;
}

// Bits 9–15 of the position: the right (lower) texel's weight.
unsigned fraction(std::int64_t position) { return unsigned((position >> 9) & 127); }

std::uint64_t weightPattern(unsigned left, unsigned right) {
  return std::uint64_t(left | right << 8) * 0x0001000100010001ull;
}

inline unsigned leftWeight(std::uint64_t pattern) { return unsigned(pattern & 0xff); }
inline unsigned rightWeight(std::uint64_t pattern) { return unsigned((pattern >> 8) & 0xff); }

// ---- one pixel at a time ----------------------------------------------------------------------

// Σ weight · texel / 128 per channel, two channels per 32-bit operation (sums stay below 2^15).
inline std::uint32_t filterPair(const std::uint32_t* p, unsigned wl, unsigned wr) {
  const std::uint32_t l = p[0], r = p[1];
  const std::uint32_t rb = (((l & 0xff00ffu) * wl + (r & 0xff00ffu) * wr) >> 7) & 0xff00ffu;
  const std::uint32_t ag =
      ((((l >> 8) & 0xff00ffu) * wl + ((r >> 8) & 0xff00ffu) * wr) >> 7) & 0xff00ffu;
  return rb | ag << 8;
}

// Two 16-bit fields into two 32-bit ones.
inline std::uint64_t spread(std::uint32_t v) {
  return (v & 0xffffu) | std::uint64_t(v >> 16) << 32;
}

// Horizontal step of the four-texel filter on two channels of vertical sums, / 2^14.
inline std::uint32_t across(std::uint32_t left, std::uint32_t right, unsigned wl, unsigned wr) {
  const std::uint64_t h = ((spread(left) * wl + spread(right) * wr) >> 14) & 0x000000ff000000ffull;
  return std::uint32_t(h) | std::uint32_t(h >> 16);
}

// The four texels' weighted sum / 2^14, truncated as pixman truncates it.
inline std::uint32_t filterQuad(const std::uint32_t* t, const std::uint32_t* b, unsigned wl,
                                unsigned wr, unsigned wt, unsigned wb) {
  auto down = [&](int i, int shift) {
    return ((t[i] >> shift) & 0xff00ffu) * wt + ((b[i] >> shift) & 0xff00ffu) * wb;
  };
  return across(down(0, 0), down(1, 0), wl, wr) | across(down(0, 8), down(1, 8), wl, wr) << 8;
}

inline std::uint32_t tint(std::uint32_t s, std::uint32_t color) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    out |= pixel::mul255((s >> shift) & 0xffu, (color >> shift) & 0xffu) << shift;
  }
  return out;
}

template <Blend B>
inline void blendPixel(std::uint32_t& d, std::uint32_t s) {
  if (s == 0) return;
  if constexpr (B == Blend::Over) {
    d = s >> 24 == 255 ? s : pixel::addSaturated(s, pixel::cut(d, s));
  } else if constexpr (B == Blend::Add) {
    d = pixel::addSaturated(s, d);
  } else {
    d = pixel::cut(d, s);
  }
}

template <Blend B, bool Tinted, bool TwoRows>
inline void drawPixel(const Row& row, int i) {
  const std::uint32_t* t = row.top + row.index[i];
  const std::uint64_t w = row.weights[i];
  std::uint32_t s;
  if constexpr (TwoRows) {
    const unsigned wb = row.bottomWeight;
    s = filterQuad(t, row.bottom + row.index[i], leftWeight(w), rightWeight(w), kWeightOne - wb,
                   wb);
  } else {
    s = filterPair(t, leftWeight(w), rightWeight(w));
  }
  if constexpr (Tinted) s = tint(s, row.color);
  blendPixel<B>(row.dst[i], s);
}

template <Blend B, bool Tinted, bool TwoRows>
void portableRow(const Row& row) {
  for (int i = 0; i < row.count; ++i) drawPixel<B, Tinted, TwoRows>(row, i);
}

#if defined(VELLAMOOR_WIDE_SCALED) || defined(VELLAMOOR_WIDE_SCALED_WASM)
inline std::int64_t load64(const std::uint32_t* p) {
  std::int64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
#endif

// ---- eight pixels at a time -------------------------------------------------------------------

#if defined(VELLAMOOR_WIDE_SCALED)
// Texel pairs a, b (low half) and c, d (high half).
__attribute__((target("avx2"), always_inline)) inline __m256i pairs(const std::uint32_t* row, int a,
                                                                    int b, int c, int d) {
  const __m128i low = _mm_set_epi64x(load64(row + b), load64(row + a));
  const __m128i high = _mm_set_epi64x(load64(row + d), load64(row + c));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// The texel pairs of surface pixels x … x + 3 of the row: picked out of eight texels loaded at
// once where the quad has that set up, else loaded pair by pair.
template <bool Grouped>
__attribute__((target("avx2"), always_inline)) inline __m256i pairsAt(const std::uint32_t* row,
                                                                      const Row& r, int x) {
  if constexpr (Grouped) {
    const int g = x >> 2;
    const __m256i texels =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + r.groupBase[g]));
    return _mm256_permutevar8x32_epi32(
        texels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.groupOrder + 8 * g)));
  }
  const std::int32_t* i = r.index + x;
  return pairs(row, i[0], i[1], i[2], i[3]);
}

// Each pair's bytes interleaved: left b, right b, left g, …
__attribute__((target("avx2"), always_inline)) inline __m256i interleave(__m256i texels) {
  const __m256i order = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4,
                                         1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
  return _mm256_shuffle_epi8(texels, order);
}

// Eight pixels packed from the 16-bit channels of pixels 0–3 and 4–7 (two per half each).
__attribute__((target("avx2"), always_inline)) inline __m256i packInOrder(__m256i first,
                                                                          __m256i second) {
  return _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xd8);
}

// Σ weight · texel / 128 for the interleaved pairs of four pixels. The byte multiply-add takes
// signed weights up to 127: grouped pairs carry a whole texel as (64, 64) on the texel twice;
// loaded pairs may carry 128, so their texels go in as the signed operand, offset by −128, and
// Σ w · (t − 128) + 128 · 128 = Σ w · t.
template <bool Grouped>
__attribute__((target("avx2"), always_inline)) inline __m256i weighOne(__m256i pairs,
                                                                       const std::uint64_t* w) {
  const __m256i weights = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w));
  if constexpr (Grouped) return _mm256_srli_epi16(_mm256_maddubs_epi16(pairs, weights), 7);
  const __m256i offset = _mm256_xor_si256(pairs, _mm256_set1_epi8(char(0x80)));
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_maddubs_epi16(weights, offset), _mm256_set1_epi16(16384)), 7);
}

// One source row → eight filtered pixels from the texel pairs of pixels 0–3 and 4–7.
template <bool Grouped>
__attribute__((target("avx2"), always_inline)) inline __m256i filterOne(__m256i first,
                                                                        __m256i second,
                                                                        const std::uint64_t* w) {
  return packInOrder(weighOne<Grouped>(first, w), weighOne<Grouped>(second, w + 4));
}

// Vertical sums of the two texels of a pair for the pixels in the two halves, then the
// horizontal step with those pixels' weights, / 2^14.
__attribute__((target("avx2"), always_inline)) inline __m256i acrossWide(__m256i vertical,
                                                                         __m256i weights) {
  return _mm256_srli_epi32(_mm256_madd_epi16(vertical, weights), 14);
}

// Four neighbouring pixels (two per half) from their top and bottom texel pairs; `w01`, `w23`
// the 16-bit weights of pixels 0, 1 and 2, 3. Vertical weights are 1–127 here, as the byte
// multiply-add needs.
__attribute__((target("avx2"), always_inline)) inline __m256i filterHalf(__m256i top,
                                                                         __m256i bottom,
                                                                         __m256i down, __m256i w01,
                                                                         __m256i w23) {
  const __m256i even = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(top, bottom), down);
  const __m256i odd = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(top, bottom), down);
  return _mm256_packs_epi32(acrossWide(even, _mm256_permute2x128_si256(w01, w23, 0x20)),
                            acrossWide(odd, _mm256_permute2x128_si256(w01, w23, 0x31)));
}

__attribute__((target("avx2"), always_inline)) inline __m256i weights16(const std::uint64_t* w) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w)));
}

__attribute__((target("avx2"), always_inline)) inline __m256i tintWide(__m256i s, __m256i color) {
  const __m256i zero = _mm256_setzero_si256();
  return _mm256_packus_epi16(pixel::mul255Wide(_mm256_unpacklo_epi8(s, zero), color),
                             pixel::mul255Wide(_mm256_unpackhi_epi8(s, zero), color));
}

template <Blend B>
__attribute__((target("avx2"), always_inline)) inline void blendWide(std::uint32_t* d, __m256i s) {
  if (_mm256_testz_si256(s, s)) return;
  __m256i* out = reinterpret_cast<__m256i*>(d);
  if constexpr (B == Blend::Over) {
    _mm256_storeu_si256(out,
                        pixel::allOpaque(s) ? s : pixel::overEight(_mm256_loadu_si256(out), s));
  } else if constexpr (B == Blend::Add) {
    _mm256_storeu_si256(out, _mm256_adds_epu8(s, _mm256_loadu_si256(out)));
  } else {
    _mm256_storeu_si256(out, pixel::cutEight(_mm256_loadu_si256(out), s));
  }
}

// `row` is a copy of the caller's: pixel stores then cannot change its fields.
template <Blend B, bool Tinted, bool TwoRows, bool Grouped>
__attribute__((target("avx2"), always_inline)) inline void wideSpan(const Row row) {
  const __m256i color = _mm256_cvtepu8_epi16(_mm_set1_epi32(int(row.color)));
  const unsigned wb = row.bottomWeight;
  const __m256i down = _mm256_set1_epi16(short((kWeightOne - wb) | wb << 8));
  int x = 0;
  for (; x + 8 <= row.count; x += 8) {
    const __m256i topFirst = pairsAt<Grouped>(row.top, row, x);
    const __m256i topSecond = pairsAt<Grouped>(row.top, row, x + 4);
    __m256i s;
    if constexpr (TwoRows) {
      const __m256i bottomFirst = pairsAt<Grouped>(row.bottom, row, x);
      const __m256i bottomSecond = pairsAt<Grouped>(row.bottom, row, x + 4);
      const __m256i any = _mm256_or_si256(_mm256_or_si256(topFirst, topSecond),
                                          _mm256_or_si256(bottomFirst, bottomSecond));
      if (_mm256_testz_si256(any, any)) continue;
      const std::uint64_t* w = row.weights + x;
      const __m256i first = filterHalf(interleave(topFirst), interleave(bottomFirst), down,
                                       weights16(w), weights16(w + 2));
      const __m256i second = filterHalf(interleave(topSecond), interleave(bottomSecond), down,
                                        weights16(w + 4), weights16(w + 6));
      s = packInOrder(first, second);
    } else {
      const __m256i any = _mm256_or_si256(topFirst, topSecond);
      if (_mm256_testz_si256(any, any)) continue;
      s = filterOne<Grouped>(interleave(topFirst), interleave(topSecond), row.weights + x);
    }
    if constexpr (Tinted) s = tintWide(s, color);
    blendWide<B>(row.dst + x, s);
  }
  for (; x < row.count; ++x) drawPixel<B, Tinted, TwoRows>(row, x);
}

template <Blend B, bool Tinted, bool TwoRows>
__attribute__((target("avx2"))) void wideRow(const Row& row) {
  if (row.groupBase) {
    wideSpan<B, Tinted, TwoRows, true>(row);
  } else {
    wideSpan<B, Tinted, TwoRows, false>(row);
  }
}

#endif

// ---- four pixels at a time (wasm SIMD) --------------------------------------------------------

#if defined(VELLAMOOR_WIDE_SCALED_WASM)
// The texel pairs of two neighbouring surface pixels, each pair's bytes interleaved: left b,
// right b, left g, … (pixel 0 in the low half).
inline v128_t pairsOfTwo(const std::uint32_t* row, const std::int32_t* index) {
  const v128_t t = wasm_i64x2_make(load64(row + index[0]), load64(row + index[1]));
  return wasm_i8x16_shuffle(t, t, 0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
}

// One pixel's channels from its interleaved pair (16-bit lanes, or vertical sums of two rows):
// Σ weight · value per channel, shifted down, in four 32-bit lanes. The weights are the pixel's
// (left, right) bytes four times, as 16-bit lanes.
template <int Shift>
inline v128_t weighPixel(v128_t pair, const std::uint64_t* w) {
  return wasm_u32x4_shr(wasm_i32x4_dot_i16x8(pair, wasm_u16x8_load8x8(w)), Shift);
}

// Two pixels' interleaved pairs (one row, or the vertical step of two) → their channels in
// 16-bit lanes.
template <bool TwoRows>
inline v128_t filterTwo(v128_t top, v128_t bottom, v128_t wt, v128_t wb, const std::uint64_t* w) {
  v128_t low = wasm_u16x8_extend_low_u8x16(top), high = wasm_u16x8_extend_high_u8x16(top);
  if constexpr (TwoRows) {
    // Vertical sums stay below 2^15 (weights sum to 128): signed 16-bit lanes hold them.
    low = wasm_i16x8_add(wasm_i16x8_mul(low, wt),
                         wasm_i16x8_mul(wasm_u16x8_extend_low_u8x16(bottom), wb));
    high = wasm_i16x8_add(wasm_i16x8_mul(high, wt),
                          wasm_i16x8_mul(wasm_u16x8_extend_high_u8x16(bottom), wb));
  }
  constexpr int kShift = TwoRows ? 14 : 7;
  return wasm_u16x8_narrow_i32x4(weighPixel<kShift>(low, w), weighPixel<kShift>(high, w + 1));
}

inline v128_t tintFour(v128_t s, v128_t color) {
  return wasm_u8x16_narrow_i16x8(pixel::mul255Lanes(wasm_u16x8_extend_low_u8x16(s), color),
                                 pixel::mul255Lanes(wasm_u16x8_extend_high_u8x16(s), color));
}

// Transparent source pixels leave the surface pixel as it is in every form, as one at a time.
template <Blend B>
inline void blendFour(std::uint32_t* d, v128_t s) {
  const v128_t surface = wasm_v128_load(d);
  if constexpr (B == Blend::Over) {
    wasm_v128_store(d, pixel::allOpaqueFour(s) ? s : pixel::overFour(surface, s));
  } else if constexpr (B == Blend::Add) {
    wasm_v128_store(d, wasm_u8x16_add_sat(s, surface));
  } else {
    wasm_v128_store(d, pixel::cutFour(surface, s));
  }
}

template <Blend B, bool Tinted, bool TwoRows>
void wideRow(const Row& row) {
  const v128_t color = wasm_u16x8_extend_low_u8x16(wasm_i32x4_splat(int(row.color)));
  const v128_t wt = wasm_i16x8_splat(short(kWeightOne - row.bottomWeight));
  const v128_t wb = wasm_i16x8_splat(short(row.bottomWeight));
  const std::uint32_t* top = row.top;
  const std::uint32_t* bottom = TwoRows ? row.bottom : row.top;
  std::uint32_t* dst = row.dst;
  int x = 0;
  for (; x + 4 <= row.count; x += 4) {
    const std::int32_t* i = row.index + x;
    const v128_t top01 = pairsOfTwo(top, i), top23 = pairsOfTwo(top, i + 2);
    v128_t any = wasm_v128_or(top01, top23);
    v128_t bottom01 = top01, bottom23 = top23;
    if constexpr (TwoRows) {
      bottom01 = pairsOfTwo(bottom, i);
      bottom23 = pairsOfTwo(bottom, i + 2);
      any = wasm_v128_or(any, wasm_v128_or(bottom01, bottom23));
    }
    if (!wasm_v128_any_true(any)) continue;
    const std::uint64_t* w = row.weights + x;
    v128_t s = wasm_u8x16_narrow_i16x8(filterTwo<TwoRows>(top01, bottom01, wt, wb, w),
                                       filterTwo<TwoRows>(top23, bottom23, wt, wb, w + 2));
    if constexpr (Tinted) s = tintFour(s, color);
    blendFour<B>(dst + x, s);
  }
  for (; x < row.count; ++x) drawPixel<B, Tinted, TwoRows>(row, x);
}
#endif

using RowFunction = void (*)(const Row&);

template <Blend B, bool Tinted, bool TwoRows>
RowFunction rowFunction(bool wide) {
#if defined(VELLAMOOR_WIDE_SCALED) || defined(VELLAMOOR_WIDE_SCALED_WASM)
  if (wide) return &wideRow<B, Tinted, TwoRows>;
#else
  (void)wide;
#endif
  return &portableRow<B, Tinted, TwoRows>;
}

template <Blend B>
RowFunction rowFunction(bool wide, bool tinted, bool twoRows) {
  if (tinted) {
    return twoRows ? rowFunction<B, true, true>(wide) : rowFunction<B, true, false>(wide);
  }
  return twoRows ? rowFunction<B, false, true>(wide) : rowFunction<B, false, false>(wide);
}

RowFunction rowFunction(Blend blend, bool wide, bool tinted, bool twoRows) {
  switch (blend) {
    case Blend::Over:
      return rowFunction<Blend::Over>(wide, tinted, twoRows);
    case Blend::Add:
      return rowFunction<Blend::Add>(wide, tinted, twoRows);
    case Blend::DestinationOut:
      break;
  }
  return rowFunction<Blend::DestinationOut>(wide, tinted, twoRows);
}

}  // namespace

bool ScaledQuadRasterizer::groupPairs(int width) {
  // Texels are loaded eight at a time from groupBase, which must stay within the row.
  if (width < 8) return false;
  const std::size_t groups = columns_.size() / 4;
  groupBase_.resize(groups);
  groupOrder_.resize(groups * 8);
  for (std::size_t g = 0; g < groups; ++g) {
    const std::int32_t* i = &columns_[4 * g];
    const std::int32_t low = std::min({i[0], i[1], i[2], i[3]});
    const std::int32_t high = std::max({i[0], i[1], i[2], i[3]});
    const std::int32_t base = std::min(low, width - 8);
    if (high + 1 - base > 7) return false;
    groupBase_[g] = base;
    for (int k = 0; k < 4; ++k) {
      groupOrder_[8 * g + 2 * k] = i[k] - base;
      groupOrder_[8 * g + 2 * k + 1] = i[k] - base + 1;
    }
  }
  // A whole texel's weight of 128 does not fit the byte multiply-add: its pair becomes that
  // texel twice at (64, 64). The pixels past the last eight-pixel step keep the plain pairs.
  const std::size_t grouped = columns_.size() / 8 * 8;
  for (std::size_t c = 0; c < grouped; ++c) {
    const unsigned left = leftWeight(weights_[c]);
    if (left != 0 && left != kWeightOne) continue;
    std::int32_t* order = &groupOrder_[2 * c];
    order[0] = order[1] = order[left == 0 ? 1 : 0];
    weights_[c] = weightPattern(kWeightOne / 2, kWeightOne / 2);
  }
  return true;
}

void ScaledQuadRasterizer::draw(Image& target, const PixelBox& box, const Quad& quad) {
  if (box.empty()) return;
  drawRows(&target.pixels[std::size_t(box.y) * target.width + box.x], target.width, box, quad);
}

void ScaledQuadRasterizer::drawInto(Image& out, const PixelBox& box, const Quad& quad) {
  if (box.empty() || out.width != box.width || out.height != box.height) return;
  drawRows(out.pixels.data(), out.width, box, quad);
}

void ScaledQuadRasterizer::drawRows(std::uint32_t* dst, std::ptrdiff_t dstStride,
                                    const PixelBox& box, const Quad& quad) {
  if (!quad.image || quad.source.empty()) return;
  const Image& image = *quad.image;
  const std::uint32_t* first =
      &image.pixels[std::size_t(quad.source.y) * image.width + quad.source.x];
  std::ptrdiff_t stride = image.width;
  int width = quad.source.width;
  const int height = quad.source.height;
  if (width == 1) {
    // Pairs are read as two neighbouring texels: a one-texel column becomes two equal ones.
    narrow_.resize(std::size_t(height) * 2);
    for (int y = 0; y < height; ++y) narrow_[2 * y] = narrow_[2 * y + 1] = first[y * stride];
    first = narrow_.data();
    stride = 2;
    width = 2;
  }

  // The same 16.16 map pixman is given.
  const PixelTransform& m = quad.toSource;
  const std::int32_t scaleX = pixman_double_to_fixed(m.a), offsetX = pixman_double_to_fixed(m.tx);
  const std::int32_t scaleY = pixman_double_to_fixed(m.d), offsetY = pixman_double_to_fixed(m.ty);

  // Pairs past the picture's edges read its edge texels only: the texel there carries all the
  // weight, which is what clamping both texels gives.
  columns_.resize(std::size_t(box.width));
  weights_.resize(std::size_t(box.width));
  for (int i = 0; i < box.width; ++i) {
    const std::int64_t p = pairPosition(scaleX, offsetX, box.x + i);
    const std::int64_t left = p >> 16;
    if (left < 0) {
      columns_[i] = 0;
      weights_[i] = weightPattern(kWeightOne, 0);
    } else if (left >= width - 1) {
      columns_[i] = width - 2;
      weights_[i] = weightPattern(0, kWeightOne);
    } else {
      const unsigned right = fraction(p);
      columns_[i] = std::int32_t(left);
      weights_[i] = weightPattern(kWeightOne - right, right);
    }
  }

#if defined(VELLAMOOR_WIDE_SCALED_WASM)
  // The four-wide loop loads pair by pair: no grouped loads to set up.
  const bool wide = kernel_ == Kernel::Wide;
  const bool grouped = false;
#else
  const bool wide = kernel_ == Kernel::Wide && cpuHasAvx2();
  const bool grouped = wide && groupPairs(width);
#endif
  const bool tinted = quad.color != ~0u;
  const RowFunction one = rowFunction(quad.blend, wide, tinted, false);
  const RowFunction two = rowFunction(quad.blend, wide, tinted, true);
  Row row{nullptr,
          nullptr,
          nullptr,
          0,
          columns_.data(),
          weights_.data(),
          box.width,
          quad.color,
          grouped ? groupBase_.data() : nullptr,
          grouped ? groupOrder_.data() : nullptr};
  for (int y = box.y; y < box.bottom(); ++y) {
    const std::int64_t p = pairPosition(scaleY, offsetY, y);
    const std::int64_t upper = p >> 16;
    // Rows past the edges, and whole-pixel rows, read one source row.
    std::int64_t only = -1;
    if (upper < 0) {
      only = 0;
    } else if (upper >= height - 1) {
      only = height - 1;
    } else if (fraction(p) == 0) {
      only = upper;
    }
    row.dst = dst + (y - box.y) * dstStride;
    if (only >= 0) {
      row.top = first + only * stride;
      row.bottomWeight = 0;
      one(row);
    } else {
      row.top = first + upper * stride;
      row.bottom = row.top + stride;
      row.bottomWeight = fraction(p);
      two(row);
    }
  }
}

}  // namespace engine
