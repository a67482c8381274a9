#include "render/BilinearQuadRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define VELLAMOOR_WIDE_QUADS 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// Portable SIMD through the compiler's vector types (SSE2 on x86, NEON on ARM). A pixel is four
// 16-bit lanes in memory order (b, g, r, a), so 8-bit products never overflow.
using u16x8 = std::uint16_t __attribute__((vector_size(16)));
using u16x4 = std::uint16_t __attribute__((vector_size(8)));
using u8x8 = std::uint8_t __attribute__((vector_size(8)));
using u8x4 = std::uint8_t __attribute__((vector_size(4)));
using i16x8 = std::int16_t __attribute__((vector_size(16)));

using Blend = BilinearQuadRasterizer::Blend;

inline std::uint32_t narrow(u16x4 v) {
  const u8x4 bytes = __builtin_convertvector(v, u8x4);
  std::uint32_t p;
  std::memcpy(&p, &bytes, sizeof p);
  return p;
}

// Eight bytes to eight 16-bit lanes. GCC turns the generic conversion into several shuffles on
// SSE2, where one unpack with zero does it.
inline u16x8 widen8(std::uint64_t p) {
#if defined(__SSE2__)
  return reinterpret_cast<u16x8>(
      _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(p)), _mm_setzero_si128()));
#else
  u8x8 bytes;
  std::memcpy(&bytes, &p, sizeof bytes);
  return __builtin_convertvector(bytes, u16x8);
#endif
}

inline u16x8 widen(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t pair[2] = {a, b};
  u8x8 bytes;
  std::memcpy(&bytes, pair, sizeof bytes);
  return __builtin_convertvector(bytes, u16x8);
}

inline u16x8 widenPair(const std::uint32_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return widen8(v);
}

inline u16x4 widen(std::uint32_t p) {
  u8x4 bytes;
  std::memcpy(&bytes, &p, sizeof bytes);
  return __builtin_convertvector(bytes, u16x4);
}

inline std::uint64_t narrow8(u16x8 v) {
  const u8x8 bytes = __builtin_convertvector(v, u8x8);
  std::uint64_t p;
  std::memcpy(&p, &bytes, sizeof p);
  return p;
}

inline std::uint64_t load8(const std::uint32_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// x / 255 rounded, for x ≤ 255 · 255.
template <class V>
inline V div255(V x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Weights in 1/256 steps: `top` holds the two upper texels, `bottom` the two lower ones.
inline u16x4 bilinear(u16x8 top, u16x8 bottom, std::uint16_t fx, std::uint16_t fy) {
  const u16x8 column = (top * std::uint16_t(256 - fy) + bottom * fy) >> 8;
  const std::uint16_t gx = 256 - fx;
  const u16x8 weights = {gx, gx, gx, gx, fx, fx, fx, fx};
  const u16x8 h = column * weights;
  const u16x4 left = __builtin_shufflevector(h, h, 0, 1, 2, 3);
  const u16x4 right = __builtin_shufflevector(h, h, 4, 5, 6, 7);
  return (left + right) >> 8;
}

template <Blend B>
inline void blend(std::uint32_t& d, u16x4 s) {
  if constexpr (B == Blend::Over) {
    if (s[3] == 255) {
      d = narrow(s);
      return;
    }
    d = narrow(s + div255(widen(d) * std::uint16_t(255 - s[3])));
  } else if constexpr (B == Blend::Add) {
    const u16x4 sum = s + widen(d);
    const u16x4 over = reinterpret_cast<u16x4>(sum > 255);
    d = narrow((sum & ~over) | (over & 255));
  } else {
    d = narrow(div255(widen(d) * std::uint16_t(255 - s[3])));
  }
}

// The same for two neighbouring surface pixels at once (lanes 0–3 and 4–7).
template <Blend B>
inline void blendPair(std::uint32_t* d, u16x8 s) {
  const u16x8 inverse = 255 - __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
  const u16x8 dst = widen8(load8(d));
  u16x8 out;
  if constexpr (B == Blend::Over) {
    out = s + div255(dst * inverse);
  } else if constexpr (B == Blend::Add) {
    // Sums stay below 511, so a signed compare (one instruction everywhere) finds the overflow.
    const i16x8 sum = reinterpret_cast<i16x8>(s + dst);
    const i16x8 over = sum > 255;
    out = reinterpret_cast<u16x8>((sum & ~over) | (over & 255));
  } else {
    out = div255(dst * inverse);
  }
  const std::uint64_t packed = narrow8(out);
  std::memcpy(d, &packed, sizeof packed);
}

// Positions are relative to `first`; `readable` may reach past the picture into a transparent
// frame around it.
struct Sampler {
  const std::uint32_t* first;
  int stride;
  // Where rows start: the picture with a one-texel frame for small ones. Positions step from a
  // row's start, so it must not move for the same quad.
  PixelBox rows;
  PixelBox readable;  // pixels that may be read

  std::uint32_t at(int x, int y) const {
    return x >= readable.x && x < readable.right() && y >= readable.y && y < readable.bottom()
               ? first[std::ptrdiff_t(y) * stride + x]
               : 0u;
  }
  // u, v: 16.16 position of the footprint's top-left texel; transparent past the edges.
  u16x4 checked(std::int32_t u, std::int32_t v) const {
    const int x = u >> 16, y = v >> 16;
    return bilinear(widen(at(x, y), at(x + 1, y)), widen(at(x, y + 1), at(x + 1, y + 1)),
                    std::uint16_t((u >> 8) & 0xff), std::uint16_t((v >> 8) & 0xff));
  }
  u16x4 inside(std::int32_t u, std::int32_t v) const {
    const std::uint32_t* p = first + std::ptrdiff_t(v >> 16) * stride + (u >> 16);
    return bilinear(widenPair(p), widenPair(p + stride), std::uint16_t((u >> 8) & 0xff),
                    std::uint16_t((v >> 8) & 0xff));
  }
  // Two neighbouring pixels' footprints, both wholly inside; false when all eight texels are
  // transparent. `fx`, `fy` hold the pixels' weights (lanes 0–3 the first, 4–7 the second).
  bool insidePair(std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv, u16x8 fx,
                  u16x8 fy, u16x8& out) const {
    const std::uint32_t* pa = first + std::ptrdiff_t(v >> 16) * stride + (u >> 16);
    const std::uint32_t* pb = first + std::ptrdiff_t((v + dv) >> 16) * stride + ((u + du) >> 16);
    const std::uint64_t ta = load8(pa), ba = load8(pa + stride);
    const std::uint64_t tb = load8(pb), bb = load8(pb + stride);
    if ((ta | ba | tb | bb) == 0) return false;
    const u16x8 upperA = widen8(ta), upperB = widen8(tb);
    const u16x8 lowerA = widen8(ba), lowerB = widen8(bb);
    const u16x8 upperLeft = __builtin_shufflevector(upperA, upperB, 0, 1, 2, 3, 8, 9, 10, 11);
    const u16x8 upperRight = __builtin_shufflevector(upperA, upperB, 4, 5, 6, 7, 12, 13, 14, 15);
    const u16x8 lowerLeft = __builtin_shufflevector(lowerA, lowerB, 0, 1, 2, 3, 8, 9, 10, 11);
    const u16x8 lowerRight = __builtin_shufflevector(lowerA, lowerB, 4, 5, 6, 7, 12, 13, 14, 15);
    const u16x8 gy = 256 - fy;
    const u16x8 left = (upperLeft * gy + lowerLeft * fy) >> 8;
    const u16x8 right = (upperRight * gy + lowerRight * fy) >> 8;
    out = (left * (256 - fx) + right * fx) >> 8;
    return true;
  }
  bool footprintInside(std::int32_t u, std::int32_t v) const {
    const int x = u >> 16, y = v >> 16;
    return x >= readable.x && y >= readable.y && x + 1 < readable.right() &&
           y + 1 < readable.bottom();
  }
};

// Narrows [x0, x1) to the pixels where lo < p0 + dp·x < hi (dp given with its reciprocal),
// widened by a pixel for rounding: the checked sampler is exact past the edges anyway.
inline void slab(double p0, double dp, double inv, double lo, double hi, double& x0, double& x1) {
  if (dp == 0) {
    if (p0 <= lo || p0 >= hi) x1 = x0;
    return;
  }
  double a = (lo - p0) * inv, b = (hi - p0) * inv;
  if (a > b) std::swap(a, b);
  x0 = std::max(x0, std::floor(a) - 1);
  x1 = std::min(x1, std::ceil(b) + 1);
}

// The same without the widening, for the run whose footprint is wholly inside.
inline void innerSlab(double p0, double dp, double inv, double lo, double hi, double& x0,
                      double& x1) {
  if (dp == 0) {
    if (p0 < lo || p0 >= hi) x1 = x0;
    return;
  }
  double a = (lo - p0) * inv, b = (hi - p0) * inv;
  if (a > b) std::swap(a, b);
  x0 = std::max(x0, std::ceil(a));
  x1 = std::min(x1, std::floor(b) + 1);
}

#if defined(VELLAMOOR_WIDE_QUADS)
#define VELLAMOOR_AVX2 __attribute__((target("avx2"), always_inline))

VELLAMOOR_AVX2 inline __m256i div255Wide(__m256i t) {
  t = _mm256_add_epi16(t, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Low 16 bits of two positions, eight lanes each (a pixel's two texels).
VELLAMOOR_AVX2 inline __m256i lowLanes(std::int32_t p0, std::int32_t p1) {
  return _mm256_setr_m128i(_mm_set1_epi16(short(p0)), _mm_set1_epi16(short(p1)));
}

// Bilinear samples of two pixels from their upper and lower texel pairs (eight bytes each, the
// first pixel's low); lanes 0–3 hold the first pixel's result, lanes 8–11 the second's.
VELLAMOOR_AVX2 inline __m256i sampleTwo(__m128i top, __m128i bottom, __m256i uLow, __m256i vLow) {
  const __m256i k256 = _mm256_set1_epi16(256);
  const __m256i fy = _mm256_srli_epi16(vLow, 8), fx = _mm256_srli_epi16(uLow, 8);
  const __m256i gy = _mm256_sub_epi16(k256, fy);
  const __m256i column =
      _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(top), gy),
                                         _mm256_mullo_epi16(_mm256_cvtepu8_epi16(bottom), fy)),
                        8);
  const __m256i weights = _mm256_blend_epi16(_mm256_sub_epi16(k256, fx), fx, 0xf0);
  const __m256i h = _mm256_mullo_epi16(column, weights);
  return _mm256_srli_epi16(_mm256_add_epi16(h, _mm256_shuffle_epi32(h, 0x4e)), 8);
}

VELLAMOOR_AVX2 inline __m128i loadTwo(const std::uint32_t* a, const std::uint32_t* b) {
  return _mm_set_epi64x(std::int64_t(load8(b)), std::int64_t(load8(a)));
}

// Weights of four neighbouring pixels: pixels 0 and 1 in the A vectors, 2 and 3 in the B ones.
struct FourWeights {
  __m256i uA, uB, vA, vB;
};

// Samples, tints and blends four neighbouring pixels at `d` from the footprints at `p`; only the
// pixels whose `mask` lanes are set are read and written when `Masked`.
template <Blend B, bool Tinted, bool Masked>
VELLAMOOR_AVX2 inline void shadeFour(std::uint32_t* d, const std::uint32_t* const (&p)[4],
                                     int stride, const FourWeights& w, __m256i tint, __m128i mask) {
  const __m128i topA = loadTwo(p[0], p[1]), topB = loadTwo(p[2], p[3]);
  const __m128i botA = loadTwo(p[0] + stride, p[1] + stride);
  const __m128i botB = loadTwo(p[2] + stride, p[3] + stride);
  const __m128i any = _mm_or_si128(_mm_or_si128(topA, topB), _mm_or_si128(botA, botB));
  if (_mm_testz_si128(any, any)) return;
  // Lanes in pixel order 0, 2 | 1, 3.
  __m256i s =
      _mm256_unpacklo_epi64(sampleTwo(topA, botA, w.uA, w.vA), sampleTwo(topB, botB, w.uB, w.vB));
  if constexpr (Tinted) s = div255Wide(_mm256_mullo_epi16(s, tint));
  int* const di = reinterpret_cast<int*>(d);
  const __m128i dst =
      Masked ? _mm_maskload_epi32(di, mask) : _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
  __m256i out = s;
  if constexpr (B != Blend::Add) {
    const __m256i dstW = _mm256_cvtepu8_epi16(_mm_shuffle_epi32(dst, 0xd8));
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
    const __m256i cut =
        div255Wide(_mm256_mullo_epi16(dstW, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)));
    // Narrowing keeps the low byte, as the other loops do.
    out = B == Blend::Over ? _mm256_and_si256(_mm256_add_epi16(s, cut), _mm256_set1_epi16(0xff))
                           : cut;
  }
  const __m256i packed = _mm256_packus_epi16(out, out);
  __m128i pixels =
      _mm_unpacklo_epi32(_mm256_castsi256_si128(packed), _mm256_extracti128_si256(packed, 1));
  if constexpr (B == Blend::Add) pixels = _mm_adds_epu8(pixels, dst);
  if constexpr (Masked) {
    _mm_maskstore_epi32(di, mask, pixels);
  } else {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), pixels);
  }
}

// The inner run [x, end) four pixels per step with 256-bit vectors: the same 16-bit arithmetic
// as the pair loop, lane for lane, so the pixels come out identical. The last one to three
// pixels go through masked loads and stores when `maskedTail`, so that a row ends without further
// loops; not when more pixels of the row follow, as reading them would wait for the masked store
// to complete. Returns the first pixel not drawn; advances `u`, `v` with it.
template <Blend B, bool Tinted>
__attribute__((target("avx2"))) int drawFours(std::uint32_t* row, int x, int end, std::int32_t& u,
                                              std::int32_t& v, std::int32_t du, std::int32_t dv,
                                              const Sampler& sampler, std::uint32_t color,
                                              bool maskedTail) {
  if (x >= end) return x;
  // Locals, so that the stores to the row cannot alias them.
  const std::uint32_t* const first = sampler.first;
  const int stride = sampler.stride;
  const __m256i tint = _mm256_cvtepu8_epi16(_mm_set1_epi32(int(color)));
  FourWeights w{lowLanes(u, u + du), lowLanes(u + 2 * du, u + 3 * du), lowLanes(v, v + dv),
                lowLanes(v + 2 * dv, v + 3 * dv)};
  const __m256i du4 = _mm256_set1_epi16(short(4 * du)), dv4 = _mm256_set1_epi16(short(4 * dv));
  auto at = [&](std::int32_t uu, std::int32_t vv) {
    return first + std::ptrdiff_t(vv >> 16) * stride + (uu >> 16);
  };
  const int start = x;
  // Positions step in 32-bit lanes; the four texel offsets come out of one vector.
  const __m128i steps = _mm_setr_epi32(0, du, 2 * du, 3 * du);
  const __m128i vSteps = _mm_setr_epi32(0, dv, 2 * dv, 3 * dv);
  __m128i uu = _mm_add_epi32(_mm_set1_epi32(u), steps);
  __m128i vv = _mm_add_epi32(_mm_set1_epi32(v), vSteps);
  const __m128i du4w = _mm_set1_epi32(4 * du), dv4w = _mm_set1_epi32(4 * dv);
  const __m128i strideLanes = _mm_set1_epi32(stride);
  for (; x + 3 < end; x += 4) {
    const __m128i index =
        _mm_add_epi32(_mm_mullo_epi32(_mm_srai_epi32(vv, 16), strideLanes), _mm_srai_epi32(uu, 16));
    const std::uint32_t* const p[4] = {
        first + _mm_cvtsi128_si32(index), first + _mm_extract_epi32(index, 1),
        first + _mm_extract_epi32(index, 2), first + _mm_extract_epi32(index, 3)};
    shadeFour<B, Tinted, false>(row + x, p, stride, w, tint, __m128i{});
    uu = _mm_add_epi32(uu, du4w);
    vv = _mm_add_epi32(vv, dv4w);
    w.uA = _mm256_add_epi16(w.uA, du4);
    w.uB = _mm256_add_epi16(w.uB, du4);
    w.vA = _mm256_add_epi16(w.vA, dv4);
    w.vB = _mm256_add_epi16(w.vB, dv4);
  }
  if (const int left = end - x; left > 0 && maskedTail) {
    const std::int32_t pu = u + (x - start) * du, pv = v + (x - start) * dv;
    // Pixels past the run read the first one's footprint, which is known to be readable.
    const std::uint32_t* const p0 = at(pu, pv);
    const std::uint32_t* const p[4] = {p0, left > 1 ? at(pu + du, pv + dv) : p0,
                                       left > 2 ? at(pu + 2 * du, pv + 2 * dv) : p0, p0};
    const __m128i mask = _mm_cmpgt_epi32(_mm_set1_epi32(left), _mm_setr_epi32(0, 1, 2, 3));
    shadeFour<B, Tinted, true>(row + x, p, stride, w, tint, mask);
    x = end;
  }
  u += (x - start) * du;
  v += (x - start) * dv;
  return x;
}

bool cpuHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

template <Blend B, bool Tinted, bool Wide>
[[gnu::always_inline]] inline void drawRows(Image& target, const PixelBox& box,
                                            const Sampler& sampler, const PixelTransform& m,
                                            const BilinearQuadRasterizer::Quad& q) {
  const u16x4 color = widen(q.color);
  const u16x8 color2 = widen(q.color, q.color);
  constexpr double kOne = 65536.0;
  const auto du = std::int32_t(m.a * kOne), dv = std::int32_t(m.b * kOne);
  const double invA = m.a != 0 ? 1 / m.a : 0, invB = m.b != 0 ? 1 / m.b : 0;
  const auto du2 = std::uint16_t(2 * du), dv2 = std::uint16_t(2 * dv);
  const PixelBox& pic = sampler.rows;
  const PixelBox& in = sampler.readable;

  auto shade = [&](std::uint32_t& d, u16x4 s) {
    if (s[3] == 0) return;
    if constexpr (Tinted) s = div255(s * color);
    blend<B>(d, s);
  };

  for (int y = box.y; y < box.bottom(); ++y) {
    // Footprint coordinates (texel centres at whole numbers) of pixel (0, y)'s centre.
    const double u0 = m.c * (y + 0.5) + m.tx + 0.5 * m.a - 0.5;
    const double v0 = m.d * (y + 0.5) + m.ty + 0.5 * m.b - 0.5;
    double x0 = box.x, x1 = box.right();
    slab(u0, m.a, invA, pic.x - 1.0, pic.right(), x0, x1);
    slab(v0, m.b, invB, pic.y - 1.0, pic.bottom(), x0, x1);
    if (x1 <= x0) continue;
    double i0 = x0, i1 = x1;
    innerSlab(u0, m.a, invA, in.x, in.right() - 1, i0, i1);
    innerSlab(v0, m.b, invB, in.y, in.bottom() - 1, i0, i1);

    const int start = int(x0), end = int(x1);
    int inStart = std::clamp(int(i0), start, end), inEnd = std::clamp(int(i1), inStart, end);
    const auto uStart = std::int32_t(std::floor((u0 + m.a * start) * kOne + 0.5));
    const auto vStart = std::int32_t(std::floor((v0 + m.b * start) * kOne + 0.5));
    auto uAt = [&](int x) { return uStart + du * (x - start); };
    auto vAt = [&](int x) { return vStart + dv * (x - start); };
    // Rounding may put the ends of the inner run a hair outside: trim them.
    while (inStart < inEnd && !sampler.footprintInside(uAt(inStart), vAt(inStart))) ++inStart;
    while (inEnd > inStart && !sampler.footprintInside(uAt(inEnd - 1), vAt(inEnd - 1))) --inEnd;

    std::uint32_t* row = &target.pixels[std::size_t(y) * target.width];
    std::int32_t u = uStart, v = vStart;
    int x = start;
    for (; x < inStart; ++x, u += du, v += dv) shade(row[x], sampler.checked(u, v));
#if defined(VELLAMOOR_WIDE_QUADS)
    if constexpr (Wide) {
      x = drawFours<B, Tinted>(row, x, inEnd, u, v, du, dv, sampler, q.color, inEnd == end);
    }
#endif
    // The low 16 bits of the positions step exactly in 16-bit lanes, so the weights of a pair
    // advance without leaving vector registers.
    const std::uint16_t ua = std::uint16_t(u), ub = std::uint16_t(u + du);
    const std::uint16_t va = std::uint16_t(v), vb = std::uint16_t(v + dv);
    u16x8 uLow = {ua, ua, ua, ua, ub, ub, ub, ub};
    u16x8 vLow = {va, va, va, va, vb, vb, vb, vb};
    for (; x + 1 < inEnd; x += 2, u += 2 * du, v += 2 * dv, uLow += du2, vLow += dv2) {
      u16x8 pair;
      if (!sampler.insidePair(u, v, du, dv, uLow >> 8, vLow >> 8, pair)) continue;
      if constexpr (Tinted) pair = div255(pair * color2);
      blendPair<B>(row + x, pair);
    }
    for (; x < inEnd; ++x, u += du, v += dv) shade(row[x], sampler.inside(u, v));
    for (; x < end; ++x, u += du, v += dv) shade(row[x], sampler.checked(u, v));
  }
}

template <Blend B, bool Wide>
[[gnu::always_inline]] inline void drawTinted(Image& target, const PixelBox& box,
                                              const Sampler& sampler, const PixelTransform& m,
                                              const BilinearQuadRasterizer::Quad& q) {
  if (q.color == ~0u) {
    drawRows<B, false, Wide>(target, box, sampler, m, q);
  } else {
    drawRows<B, true, Wide>(target, box, sampler, m, q);
  }
}

#if defined(VELLAMOOR_WIDE_QUADS)
// The whole row loop compiled for AVX2: rows are short, and there rounding to whole pixels is
// one instruction each.
template <Blend B>
__attribute__((target("avx2"))) void drawWide(Image& target, const PixelBox& box,
                                              const Sampler& sampler, const PixelTransform& m,
                                              const BilinearQuadRasterizer::Quad& q) {
  drawTinted<B, true>(target, box, sampler, m, q);
}
#endif

template <Blend B>
void drawWithBlend(bool wide, Image& target, const PixelBox& box, const Sampler& sampler,
                   const PixelTransform& m, const BilinearQuadRasterizer::Quad& q) {
#if defined(VELLAMOOR_WIDE_QUADS)
  if (wide) {
    drawWide<B>(target, box, sampler, m, q);
    return;
  }
#endif
  drawTinted<B, false>(target, box, sampler, m, q);
}

}  // namespace

bool BilinearQuadRasterizer::hasWideKernel() {
#if defined(VELLAMOOR_WIDE_QUADS)
  return cpuHasAvx2();
#else
  return false;
#endif
}

void BilinearQuadRasterizer::draw(Image& target, const PixelBox& box, const Quad& quad) {
  if (box.empty() || !quad.image || quad.source.empty()) return;
  const Image& img = *quad.image;
  const PixelBox& src = quad.source;
  const PixelBox picture{0, 0, src.width, src.height};
  Sampler sampler{&img.pixels[std::size_t(src.y) * img.width + src.x], img.width, picture, picture};
  PixelTransform toSource = quad.toSource;
  const bool small = src.width * src.height <= kPaddedArea;
  if (small) {
    // Small pictures (particles) get a transparent frame wide enough that every footprint near
    // the picture, within a pixel's step of rounding, can be read without bounds checks.
    const double step = std::max(std::fabs(toSource.a), std::fabs(toSource.b));
    const int frame = int(std::clamp(std::ceil(step) + 3, 3.0, double(kMaxFrame)));
    const int pw = src.width + 2 * frame, ph = src.height + 2 * frame;
    padded_.resize(std::size_t(pw) * ph);
    std::uint32_t* out = padded_.data();
    std::fill_n(out, std::size_t(pw) * frame, 0u);
    for (int y = 0; y < src.height; ++y) {
      std::uint32_t* line = out + std::size_t(y + frame) * pw;
      std::fill_n(line, frame, 0u);
      std::memcpy(line + frame, sampler.first + std::size_t(y) * img.width,
                  std::size_t(src.width) * sizeof(std::uint32_t));
      std::fill_n(line + frame + src.width, frame, 0u);
    }
    std::fill_n(out + std::size_t(ph - frame) * pw, std::size_t(pw) * frame, 0u);
    // Positions are taken one texel in, as with a one-texel frame, so that they round the same
    // whatever the frame's width.
    const int origin = frame - 1;
    sampler = Sampler{out + std::size_t(origin) * pw + origin,
                      pw,
                      {0, 0, src.width + 2, src.height + 2},
                      {-origin, -origin, pw, ph}};
    toSource.tx += 1;
    toSource.ty += 1;
  }
  // Large turned sprites are bound by reading the picture along their slant: the four-pixel loop
  // measured slower there.
  const bool wide = kernel_ == Kernel::Wide && small && hasWideKernel();
  switch (quad.blend) {
    case Blend::Over:
      drawWithBlend<Blend::Over>(wide, target, box, sampler, toSource, quad);
      break;
    case Blend::Add:
      drawWithBlend<Blend::Add>(wide, target, box, sampler, toSource, quad);
      break;
    case Blend::DestinationOut:
      drawWithBlend<Blend::DestinationOut>(wide, target, box, sampler, toSource, quad);
      break;
  }
}

}  // namespace engine
