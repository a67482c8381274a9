#include "render/BilinearQuadRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "render/PixelMath.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define VELLAMOOR_WIDE_QUADS 1
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define VELLAMOOR_WIDE_QUADS_WASM 1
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
    d = narrow(s + pixel::div255(widen(d) * std::uint16_t(255 - s[3])));
  } else if constexpr (B == Blend::Add) {
    const u16x4 sum = s + widen(d);
    const u16x4 over = reinterpret_cast<u16x4>(sum > 255);
    d = narrow((sum & ~over) | (over & 255));
  } else {
    d = narrow(pixel::div255(widen(d) * std::uint16_t(255 - s[3])));
  }
}

// The same for two neighbouring surface pixels at once (lanes 0–3 and 4–7).
template <Blend B>
inline void blendPair(std::uint32_t* d, u16x8 s) {
  const u16x8 inverse = 255 - __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
  const u16x8 dst = widen8(load8(d));
  u16x8 out;
  if constexpr (B == Blend::Over) {
    out = s + pixel::div255(dst * inverse);
  } else if constexpr (B == Blend::Add) {
    // Sums stay below 511, so a signed compare (one instruction everywhere) finds the overflow.
    const i16x8 sum = reinterpret_cast<i16x8>(s + dst);
    const i16x8 over = sum > 255;
    out = reinterpret_cast<u16x8>((sum & ~over) | (over & 255));
  } else {
    out = pixel::div255(dst * inverse);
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
  PixelBox content;   // pixels that may be other than transparent
  // Whether a wide transparent frame lies around the content: then rows are cut to the pixels
  // that reach it, and their footprints are checked only at the ends.
  bool framed = false;
  // Open bounds of u + v and u − v outside which a footprint reads only clear texels (framed
  // pictures: their shown part's corners).
  double sumLow = -1e9, sumHigh = 1e9, differenceLow = -1e9, differenceHigh = 1e9;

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
  // Two neighbouring pixels' footprints, both wholly inside. `fx`, `fy` hold the pixels' weights
  // (lanes 0–3 the first, 4–7 the second). No test for all-transparent texels: a branch at a
  // picture's edges cost more than the pairs it saved.
  u16x8 insidePair(std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv, u16x8 fx,
                   u16x8 fy) const {
    const std::uint32_t* pa = first + std::ptrdiff_t(v >> 16) * stride + (u >> 16);
    const std::uint32_t* pb = first + std::ptrdiff_t((v + dv) >> 16) * stride + ((u + du) >> 16);
    const std::uint64_t ta = load8(pa), ba = load8(pa + stride);
    const std::uint64_t tb = load8(pb), bb = load8(pb + stride);
    const u16x8 upperA = widen8(ta), upperB = widen8(tb);
    const u16x8 lowerA = widen8(ba), lowerB = widen8(bb);
    const u16x8 upperLeft = __builtin_shufflevector(upperA, upperB, 0, 1, 2, 3, 8, 9, 10, 11);
    const u16x8 upperRight = __builtin_shufflevector(upperA, upperB, 4, 5, 6, 7, 12, 13, 14, 15);
    const u16x8 lowerLeft = __builtin_shufflevector(lowerA, lowerB, 0, 1, 2, 3, 8, 9, 10, 11);
    const u16x8 lowerRight = __builtin_shufflevector(lowerA, lowerB, 4, 5, 6, 7, 12, 13, 14, 15);
    const u16x8 gy = 256 - fy;
    const u16x8 left = (upperLeft * gy + lowerLeft * fy) >> 8;
    const u16x8 right = (upperRight * gy + lowerRight * fy) >> 8;
    return (left * (256 - fx) + right * fx) >> 8;
  }
};

// Where along a row a footprint coordinate p0 + dp·x lies between two edges. The edges are put
// in the order that gives the smaller x first once per quad, so a row needs no branch on the
// slope's sign.
struct Slab {
  bool flat = false;
  double inv = 0, nearEdge = 0, farEdge = 0, lo = 0, hi = 0;

  Slab(double dp, double inverse, double lowEdge, double highEdge)
      : flat(dp == 0), inv(inverse), lo(lowEdge), hi(highEdge) {
    nearEdge = inv > 0 ? lo : hi;
    farEdge = inv > 0 ? hi : lo;
  }
  // Narrows [x0, x1) to lo < p < hi, widened by a pixel for rounding: the checked sampler is
  // exact past the edges anyway.
  [[gnu::always_inline]] void outer(double p0, double& x0, double& x1) const {
    if (flat) {
      if (p0 <= lo || p0 >= hi) x1 = x0;
      return;
    }
    x0 = std::max(x0, std::floor((nearEdge - p0) * inv) - 1);
    x1 = std::min(x1, std::ceil((farEdge - p0) * inv) + 1);
  }
  // The same without the widening.
  [[gnu::always_inline]] void tight(double p0, double& x0, double& x1) const {
    if (flat) {
      if (p0 <= lo || p0 >= hi) x1 = x0;
      return;
    }
    x0 = std::max(x0, std::floor((nearEdge - p0) * inv));
    x1 = std::min(x1, std::ceil((farEdge - p0) * inv));
  }
  // Without the widening, lo ≤ p < hi, for the run whose footprint is wholly inside.
  [[gnu::always_inline]] void inner(double p0, double& x0, double& x1) const {
    if (flat) {
      if (p0 < lo || p0 >= hi) x1 = x0;
      return;
    }
    x0 = std::max(x0, std::ceil((nearEdge - p0) * inv));
    x1 = std::min(x1, std::floor((farEdge - p0) * inv) + 1);
  }
};

// One row of a quad: [start, end) may touch the picture, [inStart, inEnd) reads only inside it;
// u, v are the 16.16 footprint position at `start`.
// Left uninitialised in batches: every field is set when a row is cut.
struct RowSpan {
  int y, start, end, inStart, inEnd;
  std::int32_t u, v;
};

// The rows of one quad: the per-quad part of the set-up done once.
class RowSpans {
 public:
  static constexpr double kOne = 65536.0;

  RowSpans(const PixelTransform& m, const Sampler& s, const PixelBox& box)
      : m_(m),
        box_(box),
        du_(std::int32_t(m.a * kOne)),
        dv_(std::int32_t(m.b * kOne)),
        uOuter_(m.a, m.a != 0 ? 1 / m.a : 0, s.rows.x - 1.0, s.rows.right()),
        vOuter_(m.b, m.b != 0 ? 1 / m.b : 0, s.rows.y - 1.0, s.rows.bottom()),
        uTight_(m.a, uOuter_.inv, s.content.x - 1.0, s.content.right()),
        vTight_(m.b, vOuter_.inv, s.content.y - 1.0, s.content.bottom()),
        uInner_(m.a, uOuter_.inv, s.readable.x, s.readable.right() - 1),
        vInner_(m.b, vOuter_.inv, s.readable.y, s.readable.bottom() - 1),
        sumShown_(m.a + m.b, m.a + m.b != 0 ? 1 / (m.a + m.b) : 0, s.sumLow, s.sumHigh),
        differenceShown_(m.a - m.b, m.a - m.b != 0 ? 1 / (m.a - m.b) : 0, s.differenceLow,
                         s.differenceHigh),
        readX_(s.readable.x),
        readY_(s.readable.y),
        readW_(unsigned(s.readable.width - 1)),
        readH_(unsigned(s.readable.height - 1)),
        framed_(s.framed) {}

  std::int32_t du() const { return du_; }
  std::int32_t dv() const { return dv_; }

  // Up to `capacity` rows from `y` on that meet the picture, into `out`; `y` moves past them.
  [[gnu::always_inline]] int collect(int& y, RowSpan* out, int capacity) {
    int n = 0;
    for (; y < box_.bottom() && n < capacity; ++y) {
      RowSpan& r = out[n];
      const Cut cut = framed_ ? cutFramed(y, r) : Cut::Unknown;
      if (cut == Cut::Missed || (cut == Cut::Unknown && !at(y, r))) continue;
      ++n;
    }
    return n;
  }

 private:
  enum class Cut { Missed, Drawn, Unknown };

  // A framed picture's row: the pixels that may reach the content, every one read without
  // checks. Unknown when rounding put an end's footprint past the frame.
  [[gnu::always_inline]] Cut cutFramed(int y, RowSpan& r) {
    const double u0 = m_.c * (y + 0.5) + m_.tx + 0.5 * m_.a - 0.5;
    const double v0 = m_.d * (y + 0.5) + m_.ty + 0.5 * m_.b - 0.5;
    double t0 = box_.x, t1 = box_.right();
    uTight_.tight(u0, t0, t1);
    vTight_.tight(v0, t0, t1);
    if (t1 <= t0) return Cut::Missed;
    // Positions step from where the picture's edges put the row's start, as without the corners.
    first_ = int(t0);
    u_ = std::int32_t(std::floor((u0 + m_.a * first_) * kOne + 0.5));
    v_ = std::int32_t(std::floor((v0 + m_.b * first_) * kOne + 0.5));
    sumShown_.tight(u0 + v0, t0, t1);
    differenceShown_.tight(u0 - v0, t0, t1);
    if (t1 <= t0) return Cut::Missed;
    const int start = int(t0), end = int(t1);
    if (!inside(start) || !inside(end - 1)) return Cut::Unknown;
    r = RowSpan{y, start, end, start, end, uAt(start), vAt(start)};
    return Cut::Drawn;
  }

  // False when row y misses the picture.
  [[gnu::always_inline]] bool at(int y, RowSpan& r) {
    r.y = y;
    // Footprint coordinates (texel centres at whole numbers) of pixel (0, y)'s centre.
    const double u0 = m_.c * (y + 0.5) + m_.tx + 0.5 * m_.a - 0.5;
    const double v0 = m_.d * (y + 0.5) + m_.ty + 0.5 * m_.b - 0.5;
    double x0 = box_.x, x1 = box_.right();
    uOuter_.outer(u0, x0, x1);
    vOuter_.outer(v0, x0, x1);
    if (x1 <= x0) return false;
    double i0 = x0, i1 = x1;
    uInner_.inner(u0, i0, i1);
    vInner_.inner(v0, i0, i1);
    // Positions step from the row's first pixel as the slabs put it, whatever is trimmed after.
    const int first = int(x0);
    first_ = first;
    u_ = std::int32_t(std::floor((u0 + m_.a * first) * kOne + 0.5));
    v_ = std::int32_t(std::floor((v0 + m_.b * first) * kOne + 0.5));
    // The slabs are widened for rounding and pictures may have a transparent frame: the row
    // leaves out the pixels whose footprint cannot reach a texel that may show.
    double t0 = x0, t1 = x1;
    uTight_.tight(u0, t0, t1);
    vTight_.tight(v0, t0, t1);
    const int start = int(std::min(t0, x1)), end = std::max(int(std::max(t1, x0)), start);
    if (start == end) return false;
    r.start = start;
    r.end = end;
    r.u = uAt(start);
    r.v = vAt(start);
    // Kept within the row before narrowing: far-off edges of a steep quad do not fit an int.
    r.inStart = std::clamp(int(std::min(i0, x1)), start, end);
    r.inEnd = std::clamp(int(std::max(i1, x0)), r.inStart, end);
    // Rounding may put the ends of the inner run a hair outside: trim them. Both ends inside
    // means every footprint between them is, as positions step linearly.
    while (r.inStart < r.inEnd && !inside(r.inStart)) ++r.inStart;
    while (r.inEnd > r.inStart && !inside(r.inEnd - 1)) --r.inEnd;
    return true;
  }

  // 16.16 footprint position of pixel x of the current row.
  [[gnu::always_inline]] std::int32_t uAt(int x) const { return u_ + du_ * (x - first_); }
  [[gnu::always_inline]] std::int32_t vAt(int x) const { return v_ + dv_ * (x - first_); }
  // Whether pixel x's 2 × 2 footprint lies within the readable pixels.
  [[gnu::always_inline]] bool inside(int x) const {
    return unsigned((uAt(x) >> 16) - readX_) < readW_ && unsigned((vAt(x) >> 16) - readY_) < readH_;
  }

  const PixelTransform& m_;
  PixelBox box_;
  std::int32_t du_, dv_;
  Slab uOuter_, vOuter_, uTight_, vTight_, uInner_, vInner_, sumShown_, differenceShown_;
  int readX_, readY_;
  unsigned readW_, readH_;
  bool framed_;
  // The current row's first pixel as the slabs put it, and its position.
  int first_ = 0;
  std::int32_t u_ = 0, v_ = 0;
};

// Where the four-pixel loops read a quad's texels: from the readable pixels' first one, so
// that texel indexes are never negative; `shift` moves positions to count from it too.
struct TexelWalk {
  const std::uint32_t* base;
  std::uint32_t shiftU, shiftV;
  int stride;
  std::int32_t du, dv;

  TexelWalk(const Sampler& sampler, std::int32_t du_, std::int32_t dv_)
      : base(sampler.first + std::ptrdiff_t(sampler.readable.y) * sampler.stride +
             sampler.readable.x),
        shiftU(std::uint32_t(-sampler.readable.x) << 16),
        shiftV(std::uint32_t(-sampler.readable.y) << 16),
        stride(sampler.stride),
        du(du_),
        dv(dv_) {}
};

#if defined(VELLAMOOR_WIDE_QUADS)
#define VELLAMOOR_AVX2 __attribute__((target("avx2"), always_inline))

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

// How a group of four pixels is stored: whole; whole with the pixels past a row's end keeping
// their value (their samples are cleared, which every blend turns into "unchanged"); or only
// the row's pixels, through masked loads and stores.
enum class Group { Whole, Cleared, Masked };

// Samples, tints and blends four neighbouring pixels at `d` from the footprints whose upper
// texels are at `top` + `i`, lower ones at `bottom` + `i`. `count`: how many of them belong to
// the row, for the last two kinds of group.
template <Blend B, bool Tinted, Group G>
VELLAMOOR_AVX2 inline void shadeFour(std::uint32_t* d, const std::uint32_t* top,
                                     const std::uint32_t* bottom, const std::uint32_t (&i)[4],
                                     const FourWeights& w, __m256i tint, int count) {
  constexpr bool Masked = G == Group::Masked;
  const __m128i topA = loadTwo(top + i[0], top + i[1]), topB = loadTwo(top + i[2], top + i[3]);
  const __m128i botA = loadTwo(bottom + i[0], bottom + i[1]);
  const __m128i botB = loadTwo(bottom + i[2], bottom + i[3]);
  // Footprints that read only clear texels leave the pixels as they are: skeleton parts are
  // mostly see-through around their shapes.
  if constexpr (G == Group::Whole) {
    const __m128i any = _mm_or_si128(_mm_or_si128(topA, topB), _mm_or_si128(botA, botB));
    if (_mm_testz_si128(any, any)) return;
  }
  // Lanes in pixel order 0, 2 | 1, 3.
  __m256i s =
      _mm256_unpacklo_epi64(sampleTwo(topA, botA, w.uA, w.vA), sampleTwo(topB, botB, w.uB, w.vB));
  if constexpr (Tinted) s = pixel::mul255Wide(s, tint);
  if constexpr (G == Group::Cleared) {
    const __m256i pixelOfLane = _mm256_setr_epi16(0, 0, 0, 0, 2, 2, 2, 2, 1, 1, 1, 1, 3, 3, 3, 3);
    s = _mm256_and_si256(s, _mm256_cmpgt_epi16(_mm256_set1_epi16(short(count)), pixelOfLane));
  }
  const __m128i mask = _mm_cmpgt_epi32(_mm_set1_epi32(count), _mm_setr_epi32(0, 1, 2, 3));
  int* const di = reinterpret_cast<int*>(d);
  const __m128i dst =
      Masked ? _mm_maskload_epi32(di, mask) : _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
  __m256i out = s;
  if constexpr (B != Blend::Add) {
    const __m256i dstW = _mm256_cvtepu8_epi16(_mm_shuffle_epi32(dst, 0xd8));
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
    const __m256i cut = pixel::mul255Wide(dstW, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha));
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

// What the four-pixel loop keeps for a whole quad.
struct WideQuad : TexelWalk {
  __m256i tint;
  __m256i du4, dv4;        // four pixels' step of the weights' 16-bit lanes
  __m128i uSteps, vSteps;  // offsets of pixels 0–3 from pixel 0

  __attribute__((target("avx2")))
  WideQuad(const Sampler& sampler, std::int32_t du_, std::int32_t dv_, std::uint32_t color)
      : TexelWalk(sampler, du_, dv_),
        tint(_mm256_cvtepu8_epi16(_mm_set1_epi32(int(color)))),
        du4(_mm256_set1_epi16(short(4 * du_))),
        dv4(_mm256_set1_epi16(short(4 * dv_))),
        uSteps(_mm_setr_epi32(0, du_, 2 * du_, 3 * du_)),
        vSteps(_mm_setr_epi32(0, dv_, 2 * dv_, 3 * dv_)) {}
};

// Pixels 0 and 1 (A), 2 and 3 (B) of four positions' low 16 bits, eight lanes each.
VELLAMOOR_AVX2 inline void spreadLow(__m128i p, __m256i& a, __m256i& b) {
  const __m256i both = _mm256_broadcastsi128_si256(p);
  a = _mm256_shuffle_epi8(both, _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 4,
                                                 5, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5));
  b = _mm256_shuffle_epi8(
      both, _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13,
                             12, 13, 12, 13, 12, 13, 12, 13, 12, 13));
}

// The inner run [x, end) four pixels per step with 256-bit vectors: the same 16-bit arithmetic
// as the pair loop, lane for lane, so the pixels come out identical. When `rowEnds`, a last one
// to three pixels are drawn as a group too, so that the row ends without further loops: a whole
// group with the pixels past the end left as they are while it stays within the surface row
// (`rowWidth`), else through masked loads and stores. Not when more pixels of the row follow,
// as reading them would wait for the group's store to complete. Returns the first pixel not
// drawn; advances `u`, `v` with it.
template <Blend B, bool Tinted>
__attribute__((target("avx2"))) inline int drawFours(std::uint32_t* row, int x, int end,
                                                     std::int32_t& u, std::int32_t& v,
                                                     const WideQuad& q, bool rowEnds,
                                                     int rowWidth) {
  if (x >= end) return x;
  // Locals, so that the stores to the row cannot alias them.
  const std::uint32_t* const top = q.base;
  const std::uint32_t* const bottom = top + q.stride;
  const std::uint32_t stride = std::uint32_t(q.stride);
  __m128i uu = _mm_add_epi32(_mm_set1_epi32(u), q.uSteps);
  __m128i vv = _mm_add_epi32(_mm_set1_epi32(v), q.vSteps);
  FourWeights w;
  spreadLow(uu, w.uA, w.uB);
  spreadLow(vv, w.vA, w.vB);
  const int start = x;
  // Texel indexes are worked out in general registers: the vector units are the busy ones.
  // Positions counted from `base` are never negative, so they index as unsigned words.
  const std::uint32_t du = std::uint32_t(q.du), dv = std::uint32_t(q.dv);
  std::uint32_t pu = std::uint32_t(u) + q.shiftU, pv = std::uint32_t(v) + q.shiftV;
  auto at = [&](std::uint32_t uu, std::uint32_t vv) { return (vv >> 16) * stride + (uu >> 16); };
  for (; x + 3 < end; x += 4, pu += 4 * du, pv += 4 * dv) {
    const std::uint32_t i[4] = {at(pu, pv), at(pu + du, pv + dv), at(pu + 2 * du, pv + 2 * dv),
                                at(pu + 3 * du, pv + 3 * dv)};
    shadeFour<B, Tinted, Group::Whole>(row + x, top, bottom, i, w, q.tint, 4);
    w.uA = _mm256_add_epi16(w.uA, q.du4);
    w.uB = _mm256_add_epi16(w.uB, q.du4);
    w.vA = _mm256_add_epi16(w.vA, q.dv4);
    w.vB = _mm256_add_epi16(w.vB, q.dv4);
  }
  if (const int left = end - x; left > 0 && rowEnds) {
    // Pixels past the row read the first one's footprint, which is known to be readable.
    const std::uint32_t i0 = at(pu, pv);
    const std::uint32_t i[4] = {i0, left > 1 ? at(pu + du, pv + dv) : i0,
                                left > 2 ? at(pu + 2 * du, pv + 2 * dv) : i0, i0};
    if (x + 4 <= rowWidth) {
      shadeFour<B, Tinted, Group::Cleared>(row + x, top, bottom, i, w, q.tint, left);
    } else {
      shadeFour<B, Tinted, Group::Masked>(row + x, top, bottom, i, w, q.tint, left);
    }
    x = end;
  }
  u += (x - start) * q.du;
  v += (x - start) * q.dv;
  return x;
}

#endif

#if defined(VELLAMOOR_WIDE_QUADS_WASM)
// ---- four pixels at a time (wasm SIMD) --------------------------------------------------------

// What the four-pixel loop keeps for a whole quad, as the AVX2 one does.
struct WideQuad : TexelWalk {
  v128_t tint;            // the colour's channels twice, in 16-bit lanes
  v128_t uSteps, vSteps;  // offsets of pixels 0–3 from pixel 0

  WideQuad(const Sampler& sampler, std::int32_t du_, std::int32_t dv_, std::uint32_t color)
      : TexelWalk(sampler, du_, dv_),
        tint(wasm_u16x8_extend_low_u8x16(wasm_i32x4_splat(int(color)))),
        uSteps(wasm_i32x4_make(0, du_, 2 * du_, 3 * du_)),
        vSteps(wasm_i32x4_make(0, dv_, 2 * dv_, 3 * dv_)) {}
};

// The low 16 bits of positions 0, 1 (or 2, 3) of four, each in four lanes: the pair loop's form.
inline v128_t lowOfTwo(v128_t p, bool upper) {
  return upper ? wasm_i8x16_shuffle(p, p, 8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13)
               : wasm_i8x16_shuffle(p, p, 0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
}

// Two pixels' samples (lanes 0–3 the first) from their upper and lower texel pairs (eight bytes
// each, the first pixel's low), with the pair loop's arithmetic lane for lane.
inline v128_t sampleTwo(v128_t top, v128_t bottom, v128_t uLow, v128_t vLow) {
  const v128_t k256 = wasm_i16x8_splat(256);
  const v128_t fx = wasm_u16x8_shr(uLow, 8), fy = wasm_u16x8_shr(vLow, 8);
  const v128_t gy = wasm_i16x8_sub(k256, fy);
  // Both pixels' left texels in the low half, their right ones in the high half.
  const v128_t t =
      wasm_i8x16_shuffle(top, top, 0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15);
  const v128_t b =
      wasm_i8x16_shuffle(bottom, bottom, 0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15);
  const v128_t left =
      wasm_u16x8_shr(wasm_i16x8_add(wasm_i16x8_mul(wasm_u16x8_extend_low_u8x16(t), gy),
                                    wasm_i16x8_mul(wasm_u16x8_extend_low_u8x16(b), fy)),
                     8);
  const v128_t right =
      wasm_u16x8_shr(wasm_i16x8_add(wasm_i16x8_mul(wasm_u16x8_extend_high_u8x16(t), gy),
                                    wasm_i16x8_mul(wasm_u16x8_extend_high_u8x16(b), fy)),
                     8);
  return wasm_u16x8_shr(
      wasm_i16x8_add(wasm_i16x8_mul(left, wasm_i16x8_sub(k256, fx)), wasm_i16x8_mul(right, fx)), 8);
}

inline v128_t inverseAlpha(v128_t s) {
  return wasm_i16x8_sub(wasm_i16x8_splat(255), wasm_i8x16_shuffle(s, s, 6, 7, 6, 7, 6, 7, 6, 7, 14,
                                                                  15, 14, 15, 14, 15, 14, 15));
}

// Four surface pixels at `d` blended with samples in 16-bit lanes (pixels 0, 1 in `s01`), as
// the pair loop blends them: "over" keeps the low byte of each sum.
template <Blend B>
inline void blendFour(std::uint32_t* d, v128_t s01, v128_t s23) {
  const v128_t dst = wasm_v128_load(d);
  if constexpr (B == Blend::Add) {
    wasm_v128_store(d, wasm_u8x16_add_sat(wasm_u8x16_narrow_i16x8(s01, s23), dst));
    return;
  }
  v128_t low = pixel::mul255Lanes(wasm_u16x8_extend_low_u8x16(dst), inverseAlpha(s01));
  v128_t high = pixel::mul255Lanes(wasm_u16x8_extend_high_u8x16(dst), inverseAlpha(s23));
  if constexpr (B == Blend::Over) {
    const v128_t byte = wasm_i16x8_splat(0xff);
    low = wasm_v128_and(wasm_i16x8_add(s01, low), byte);
    high = wasm_v128_and(wasm_i16x8_add(s23, high), byte);
  }
  wasm_v128_store(d, wasm_u8x16_narrow_i16x8(low, high));
}

inline v128_t texelPairs(const std::uint32_t* a, const std::uint32_t* b) {
  return wasm_i64x2_make(std::int64_t(load8(a)), std::int64_t(load8(b)));
}

// The inner run [x, end) four pixels per step; groups whose footprints read only clear texels
// are skipped, as in the AVX2 loop. The pair and one-pixel loops draw what is left. Returns the
// first pixel not drawn; advances `u`, `v` with it.
template <Blend B, bool Tinted>
inline int drawFours(std::uint32_t* row, int x, int end, std::int32_t& u, std::int32_t& v,
                     const WideQuad& q) {
  if (x + 3 >= end) return x;
  const std::uint32_t* const base = q.base;
  const int stride = q.stride;
  const v128_t uu = wasm_i32x4_add(wasm_i32x4_splat(u), q.uSteps);
  const v128_t vv = wasm_i32x4_add(wasm_i32x4_splat(v), q.vSteps);
  v128_t u01 = lowOfTwo(uu, false), u23 = lowOfTwo(uu, true);
  v128_t v01 = lowOfTwo(vv, false), v23 = lowOfTwo(vv, true);
  const v128_t du4 = wasm_i16x8_splat(std::int16_t(4 * q.du));
  const v128_t dv4 = wasm_i16x8_splat(std::int16_t(4 * q.dv));
  const int start = x;
  // Texel indexes in general registers, as with AVX2: a multiply-add of the positions in vector
  // registers measured slower.
  const std::uint32_t du = std::uint32_t(q.du), dv = std::uint32_t(q.dv);
  const std::uint32_t rows = std::uint32_t(stride);
  std::uint32_t pu = std::uint32_t(u) + q.shiftU, pv = std::uint32_t(v) + q.shiftV;
  auto at = [&](std::uint32_t a, std::uint32_t b) { return base + ((b >> 16) * rows + (a >> 16)); };
  for (; x + 3 < end; x += 4, pu += 4 * du, pv += 4 * dv) {
    const std::uint32_t* const p0 = at(pu, pv);
    const std::uint32_t* const p1 = at(pu + du, pv + dv);
    const std::uint32_t* const p2 = at(pu + 2 * du, pv + 2 * dv);
    const std::uint32_t* const p3 = at(pu + 3 * du, pv + 3 * dv);
    const v128_t top01 = texelPairs(p0, p1), top23 = texelPairs(p2, p3);
    const v128_t bottom01 = texelPairs(p0 + stride, p1 + stride);
    const v128_t bottom23 = texelPairs(p2 + stride, p3 + stride);
    const v128_t any = wasm_v128_or(wasm_v128_or(top01, top23), wasm_v128_or(bottom01, bottom23));
    if (wasm_v128_any_true(any)) {
      v128_t s01 = sampleTwo(top01, bottom01, u01, v01);
      v128_t s23 = sampleTwo(top23, bottom23, u23, v23);
      if constexpr (Tinted) {
        s01 = pixel::mul255Lanes(s01, q.tint);
        s23 = pixel::mul255Lanes(s23, q.tint);
      }
      blendFour<B>(row + x, s01, s23);
    }
    u01 = wasm_i16x8_add(u01, du4);
    u23 = wasm_i16x8_add(u23, du4);
    v01 = wasm_i16x8_add(v01, dv4);
    v23 = wasm_i16x8_add(v23, dv4);
  }
  u += (x - start) * q.du;
  v += (x - start) * q.dv;
  return x;
}
#endif

// One row's pixels [start, end), four at a time where `Wide`.
template <Blend B, bool Tinted, bool Wide, class WideState>
[[gnu::always_inline]] inline void drawSpan(std::uint32_t* row, [[maybe_unused]] int rowWidth,
                                            const RowSpan& span, const Sampler& sampler,
                                            std::int32_t du, std::int32_t dv, std::uint32_t tint,
                                            [[maybe_unused]] const WideState& wide) {
  const u16x4 color = widen(tint);
  auto shade = [&](std::uint32_t& d, u16x4 s) {
    if (s[3] == 0) return;
    if constexpr (Tinted) s = pixel::div255(s * color);
    blend<B>(d, s);
  };
  const int inStart = span.inStart, inEnd = span.inEnd, end = span.end;
  std::int32_t u = span.u, v = span.v;
  int x = span.start;
  for (; x < inStart; ++x, u += du, v += dv) shade(row[x], sampler.checked(u, v));
#if defined(VELLAMOOR_WIDE_QUADS)
  if constexpr (Wide) {
    x = drawFours<B, Tinted>(row, x, inEnd, u, v, wide, inEnd == end, rowWidth);
  }
#elif defined(VELLAMOOR_WIDE_QUADS_WASM)
  if constexpr (Wide) x = drawFours<B, Tinted>(row, x, inEnd, u, v, wide);
#endif
  if (x + 1 < inEnd) {
    // The low 16 bits of the positions step exactly in 16-bit lanes, so the weights of a pair
    // advance without leaving vector registers.
    const u16x8 color2 = widen(tint, tint);
    const auto du2 = std::uint16_t(2 * du), dv2 = std::uint16_t(2 * dv);
    const std::uint16_t ua = std::uint16_t(u), ub = std::uint16_t(u + du);
    const std::uint16_t va = std::uint16_t(v), vb = std::uint16_t(v + dv);
    u16x8 uLow = {ua, ua, ua, ua, ub, ub, ub, ub};
    u16x8 vLow = {va, va, va, va, vb, vb, vb, vb};
    for (; x + 1 < inEnd; x += 2, u += 2 * du, v += 2 * dv, uLow += du2, vLow += dv2) {
      u16x8 pair = sampler.insidePair(u, v, du, dv, uLow >> 8, vLow >> 8);
      if constexpr (Tinted) pair = pixel::div255(pair * color2);
      blendPair<B>(row + x, pair);
    }
  }
  for (; x < inEnd; ++x, u += du, v += dv) shade(row[x], sampler.inside(u, v));
  for (; x < end; ++x, u += du, v += dv) shade(row[x], sampler.checked(u, v));
}

// Rows are worked out a batch at a time and then drawn, so that the set-up's scalar work and the
// pixels' vector work each keep their values in registers.
template <Blend B, bool Tinted, bool Wide, class WideState>
[[gnu::always_inline]] inline void drawBatches(Image& target, const Sampler& sampler,
                                               RowSpans& rows, int y, int bottom,
                                               std::uint32_t tint, const WideState& wide) {
  constexpr int kBatch = 64;
  RowSpan spans[kBatch];
  while (y < bottom) {
    const int n = rows.collect(y, spans, kBatch);
    for (int i = 0; i < n; ++i) {
      std::uint32_t* row = &target.pixels[std::size_t(spans[i].y) * target.width];
      drawSpan<B, Tinted, Wide>(row, target.width, spans[i], sampler, rows.du(), rows.dv(), tint,
                                wide);
    }
  }
}

template <Blend B, bool Tinted, bool Wide>
[[gnu::always_inline]] inline void drawRows(Image& target, const PixelBox& box,
                                            const Sampler& sampler, const PixelTransform& m,
                                            const BilinearQuadRasterizer::Quad& q) {
  RowSpans rows(m, sampler, box);
#if defined(VELLAMOOR_WIDE_QUADS) || defined(VELLAMOOR_WIDE_QUADS_WASM)
  if constexpr (Wide) {
    const WideQuad wide(sampler, rows.du(), rows.dv(), q.color);
    drawBatches<B, Tinted, true>(target, sampler, rows, box.y, box.bottom(), q.color, wide);
    return;
  }
#endif
  drawBatches<B, Tinted, false>(target, sampler, rows, box.y, box.bottom(), q.color, 0);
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

// The pair loop compiled for AVX2: the same arithmetic in three-operand instructions, for large
// pictures read in place, where the four-pixel loop measured slower.
template <Blend B>
__attribute__((target("avx2"))) void drawPairsWide(Image& target, const PixelBox& box,
                                                   const Sampler& sampler, const PixelTransform& m,
                                                   const BilinearQuadRasterizer::Quad& q) {
  drawTinted<B, false>(target, box, sampler, m, q);
}
#endif

template <Blend B>
void drawWithBlend([[maybe_unused]] BilinearQuadRasterizer::Kernel kernel,
                   [[maybe_unused]] bool framed, Image& target, const PixelBox& box,
                   const Sampler& sampler, const PixelTransform& m,
                   const BilinearQuadRasterizer::Quad& q) {
#if defined(VELLAMOOR_WIDE_QUADS)
  if (kernel == BilinearQuadRasterizer::Kernel::Wide && cpuHasAvx2()) {
    if (framed) {
      drawWide<B>(target, box, sampler, m, q);
    } else {
      drawPairsWide<B>(target, box, sampler, m, q);
    }
    return;
  }
#elif defined(VELLAMOOR_WIDE_QUADS_WASM)
  // Framed pictures only, as with AVX2: a large picture read in place keeps the pair loop.
  if (kernel == BilinearQuadRasterizer::Kernel::Wide && framed) {
    drawTinted<B, true>(target, box, sampler, m, q);
    return;
  }
#endif
  drawTinted<B, false>(target, box, sampler, m, q);
}

// The bounds of x + y and x − y over the pixels of `src` that are not clear: each row's first and
// last such pixel.
void findShownCorners(FramedRegion& kept, const Image& img, const PixelBox& src) {
  kept.sumLow = kept.differenceLow = std::numeric_limits<int>::max();
  kept.sumHigh = kept.differenceHigh = std::numeric_limits<int>::min();
  for (int y = 0; y < src.height; ++y) {
    const std::uint32_t* line = &img.pixels[std::size_t(src.y + y) * img.width + src.x];
    int left = 0, right = src.width - 1;
    while (left <= right && line[left] == 0) ++left;
    if (left > right) continue;
    while (line[right] == 0) --right;
    kept.sumLow = std::min(kept.sumLow, left + y);
    kept.sumHigh = std::max(kept.sumHigh, right + y);
    kept.differenceLow = std::min(kept.differenceLow, left - y);
    kept.differenceHigh = std::max(kept.differenceHigh, right - y);
  }
}

// The picture's framed copy of `src`, with a frame of at least `frame` pixels; made again when
// the frame is too narrow (a wider one does no harm). The regions drawn lately are kept: a
// skeleton draws many regions of one page every frame.
const FramedRegion& framedRegion(const Image& img, const PixelBox& src, int frame) {
  constexpr std::size_t kMostRegions = 32;
  std::vector<FramedRegion>& regions = img.framedCache;
  auto it = std::find_if(regions.begin(), regions.end(), [&](const FramedRegion& r) {
    return r.x == src.x && r.y == src.y && r.width == src.width && r.height == src.height;
  });
  if (it != regions.end() && it->frame >= frame) return *it;
  if (it == regions.end()) {
    // The oldest region gives way.
    if (regions.size() == kMostRegions) regions.erase(regions.begin());
    regions.emplace_back();
    it = regions.end() - 1;
  }
  FramedRegion& kept = *it;
  const int pw = src.width + 2 * frame;
  kept.x = src.x;
  kept.y = src.y;
  kept.width = src.width;
  kept.height = src.height;
  kept.frame = frame;
  kept.pixels.assign(std::size_t(pw) * (src.height + 2 * frame), 0u);
  for (int y = 0; y < src.height; ++y) {
    std::memcpy(&kept.pixels[std::size_t(y + frame) * pw + frame],
                &img.pixels[std::size_t(src.y + y) * img.width + src.x],
                std::size_t(src.width) * sizeof(std::uint32_t));
  }
  findShownCorners(kept, img, src);
  return kept;
}

}  // namespace

void BilinearQuadRasterizer::draw(Image& target, const PixelBox& box, const Quad& quad) {
  if (box.empty() || !quad.image || quad.source.empty()) return;
  const Image& img = *quad.image;
  const PixelBox& src = quad.source;
  const PixelBox picture{0, 0, src.width, src.height};
  Sampler sampler{&img.pixels[std::size_t(src.y) * img.width + src.x], img.width, picture, picture,
                  picture};
  PixelTransform toSource = quad.toSource;
  const bool small = src.width * src.height <= kPaddedArea;
  // A small picture drawn into itself is read from a copy made now, as it was before the draw;
  // the copy is stale once the draw is done.
  const bool intoItself = &img == &target;
  if (small && intoItself) target.pixelsChanged();
  // Larger pictures drawn from elsewhere (skeleton parts) are framed too: their rows then need
  // no checked footprints at the quad's edges, and the copies are kept between frames.
  const bool framed = small || (!intoItself && src.width * src.height <= kFramedArea);
  if (framed) {
    // Small pictures (particles) get a transparent frame wide enough that every footprint near
    // the picture, within a four-pixel group's steps of rounding, can be read without bounds
    // checks. The copy is kept with the picture, so particles of one picture share it.
    const double step = std::max(std::fabs(toSource.a), std::fabs(toSource.b));
    const int needed = int(std::clamp(std::ceil(4 * step) + 3, 3.0, double(kMaxFrame)));
    const FramedRegion& copy = framedRegion(img, src, needed);
    const int frame = copy.frame;
    const int pw = src.width + 2 * frame, ph = src.height + 2 * frame;
    const std::uint32_t* out = copy.pixels.data();
    // Positions are taken one texel in, as with a one-texel frame, so that they round the same
    // whatever the frame's width.
    const int origin = frame - 1;
    sampler = Sampler{out + std::size_t(origin) * pw + origin, pw,
                      {0, 0, src.width + 2, src.height + 2},   {-origin, -origin, pw, ph},
                      {1, 1, src.width, src.height},           true};
    // A footprint at (u, v) reads texels whose x + y lies in [⌊u⌋ + ⌊v⌋, ⌊u⌋ + ⌊v⌋ + 2] and
    // whose x − y lies within one of ⌊u⌋ − ⌊v⌋: it may reach a shown one only while u + v and
    // u − v stay within two of the shown bounds (region pixels sit one texel in). Half a texel
    // more covers the rounding of positions to 16.16.
    if (copy.sumLow > copy.sumHigh) {
      sampler.sumLow = 1;
      sampler.sumHigh = -1;
    } else {
      sampler.sumLow = copy.sumLow + 2 - 2.5;
      sampler.sumHigh = copy.sumHigh + 2 + 2.5;
      sampler.differenceLow = copy.differenceLow - 2.5;
      sampler.differenceHigh = copy.differenceHigh + 2.5;
    }
    toSource.tx += 1;
    toSource.ty += 1;
  }
  switch (quad.blend) {
    case Blend::Over:
      drawWithBlend<Blend::Over>(kernel_, framed, target, box, sampler, toSource, quad);
      break;
    case Blend::Add:
      drawWithBlend<Blend::Add>(kernel_, framed, target, box, sampler, toSource, quad);
      break;
    case Blend::DestinationOut:
      drawWithBlend<Blend::DestinationOut>(kernel_, framed, target, box, sampler, toSource, quad);
      break;
  }
  if (intoItself) target.pixelsChanged();
}

}  // namespace engine
