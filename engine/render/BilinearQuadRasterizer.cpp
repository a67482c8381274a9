#include "render/BilinearQuadRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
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

struct Sampler {
  const std::uint32_t* first;  // top-left pixel of the source rectangle
  int stride, width, height;

  std::uint32_t at(int x, int y) const {
    return unsigned(x) < unsigned(width) && unsigned(y) < unsigned(height)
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
    return x >= 0 && y >= 0 && x + 1 < width && y + 1 < height;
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
inline void innerSlab(double p0, double dp, double inv, double hi, double& x0, double& x1) {
  if (dp == 0) {
    if (p0 < 0 || p0 >= hi) x1 = x0;
    return;
  }
  double a = -p0 * inv, b = (hi - p0) * inv;
  if (a > b) std::swap(a, b);
  x0 = std::max(x0, std::ceil(a));
  x1 = std::min(x1, std::floor(b) + 1);
}

template <Blend B, bool Tinted>
void drawRows(Image& target, const PixelBox& box, const Sampler& sampler, const PixelTransform& m,
              const BilinearQuadRasterizer::Quad& q) {
  const u16x4 color = widen(q.color);
  const u16x8 color2 = widen(q.color, q.color);
  constexpr double kOne = 65536.0;
  const auto du = std::int32_t(m.a * kOne), dv = std::int32_t(m.b * kOne);
  const double invA = m.a != 0 ? 1 / m.a : 0, invB = m.b != 0 ? 1 / m.b : 0;
  const auto du2 = std::uint16_t(2 * du), dv2 = std::uint16_t(2 * dv);
  const double w = sampler.width, h = sampler.height;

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
    slab(u0, m.a, invA, -1.0, w, x0, x1);
    slab(v0, m.b, invB, -1.0, h, x0, x1);
    if (x1 <= x0) continue;
    double i0 = x0, i1 = x1;
    innerSlab(u0, m.a, invA, w - 1, i0, i1);
    innerSlab(v0, m.b, invB, h - 1, i0, i1);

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

template <Blend B>
void drawWithBlend(Image& target, const PixelBox& box, const Sampler& sampler,
                   const PixelTransform& m, const BilinearQuadRasterizer::Quad& q) {
  if (q.color == ~0u) {
    drawRows<B, false>(target, box, sampler, m, q);
  } else {
    drawRows<B, true>(target, box, sampler, m, q);
  }
}

}  // namespace

void BilinearQuadRasterizer::draw(Image& target, const PixelBox& box, const Quad& quad) {
  if (box.empty() || !quad.image || quad.source.empty()) return;
  const Image& img = *quad.image;
  const PixelBox& src = quad.source;
  Sampler sampler{&img.pixels[std::size_t(src.y) * img.width + src.x], img.width, src.width,
                  src.height};
  PixelTransform toSource = quad.toSource;
  if (src.width * src.height <= kPaddedArea) {
    // Small pictures (particles) get a transparent frame, so that every footprint that touches
    // the picture can be read without bounds checks.
    const int pw = src.width + 2, ph = src.height + 2;
    padded_.assign(std::size_t(pw) * ph, 0u);
    for (int y = 0; y < src.height; ++y) {
      std::memcpy(&padded_[std::size_t(y + 1) * pw + 1], sampler.first + std::size_t(y) * img.width,
                  std::size_t(src.width) * sizeof(std::uint32_t));
    }
    sampler = Sampler{padded_.data(), pw, pw, ph};
    toSource.tx += 1;
    toSource.ty += 1;
  }
  switch (quad.blend) {
    case Blend::Over:
      drawWithBlend<Blend::Over>(target, box, sampler, toSource, quad);
      break;
    case Blend::Add:
      drawWithBlend<Blend::Add>(target, box, sampler, toSource, quad);
      break;
    case Blend::DestinationOut:
      drawWithBlend<Blend::DestinationOut>(target, box, sampler, toSource, quad);
      break;
  }
}

}  // namespace engine
