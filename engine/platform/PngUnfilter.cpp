/*
 * Restores a filtered PNG row in place by adding back the prediction made from its neighbours.
 * apply chooses by pixel size: three and four bytes use the SSE2 loops when those are compiled in,
 * and the rest goes to applyPortable. Both routes take the pixel size as a template constant,
 * switch on the filter type and return false for an unknown one, leaving the row untouched. Rows
 * must be handled from top to bottom, since Up, Average and Paeth read the restored row above.
 */
#include "platform/PngUnfilter.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

enum Filter : std::uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

// The estimate is a + b - c, and pa, pb and pc are its distances to a, b and c. For a = 10, b =
// 20, c = 12 the estimate is 18 and the distances are 8, 2 and 6, so b wins. Ties must go to a,
// then b, then c, or the result differs from what the PNG writer predicted.
std::uint8_t paethPredictor(int a, int b, int c) {
  const int p = b - c, q = a - c;
  const int pa = std::abs(p), pb = std::abs(q), pc = std::abs(p + q);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// The plain loops; B is the pixel size the filters step back by.
template <std::size_t B>
void subPlain(std::uint8_t* row, std::size_t length) {
  // The first pixel has no left neighbour and stays as it is. The loop must run upwards because
  // row[i - B] has to be restored already; sums wrap modulo 256, so 200 + 100 gives 44.
  for (std::size_t i = B; i < length; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - B]);
}

void upPlain(std::uint8_t* row, const std::uint8_t* prior, std::size_t from, std::size_t length) {
  for (std::size_t i = from; i < length; ++i) row[i] = static_cast<std::uint8_t>(row[i] + prior[i]);
}

template <std::size_t B>
void averagePlain(std::uint8_t* row, const std::uint8_t* prior, std::size_t length) {
  // The left neighbour of the first pixel counts as zero, which leaves half of the byte above.
  for (std::size_t i = 0; i < B && i < length; ++i) {
    row[i] = static_cast<std::uint8_t>(row[i] + (prior[i] >> 1));
  }
  for (std::size_t i = B; i < length; ++i) {
    // The sum is formed as int, so its ninth bit survives the halving: 255 and 254 give 254.
    row[i] = static_cast<std::uint8_t>(row[i] + ((row[i - B] + prior[i]) >> 1));
  }
}

template <std::size_t B>
void paethPlain(std::uint8_t* row, const std::uint8_t* prior, std::size_t length) {
  // With left and above-left both zero, the Paeth predictor always comes out as the byte above.
  for (std::size_t i = 0; i < B && i < length; ++i) {
    row[i] = static_cast<std::uint8_t>(row[i] + prior[i]);
  }
  for (std::size_t i = B; i < length; ++i) {
    row[i] = static_cast<std::uint8_t>(row[i] + paethPredictor(row[i - B], prior[i], prior[i - B]));
  }
}

template <std::size_t B>
bool applyPlain(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior,
                std::size_t length) {
  switch (filter) {
    case kNone:
      return true;
    case kSub:
      subPlain<B>(row, length);
      return true;
    case kUp:
      upPlain(row, prior, 0, length);
      return true;
    case kAverage:
      averagePlain<B>(row, prior, length);
      return true;
    case kPaeth:
      paethPlain<B>(row, prior, length);
      return true;
    default:
      return false;
  }
}

#if defined(__SSE2__)

// One pixel of B bytes in the low lanes of a register, and back.
template <std::size_t B>
__m128i loadPixel(const std::uint8_t* p) {
  // Copying exactly B bytes avoids reading past the row's end on the last pixel. With B = 3 the
  // fourth byte stays zero.
  std::uint32_t v = 0;
  std::memcpy(&v, p, B);
  return _mm_cvtsi32_si128(static_cast<int>(v));
}

template <std::size_t B>
void storePixel(std::uint8_t* p, __m128i v) {
  const std::uint32_t bits = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
  // Writes B bytes only: a full four-byte store with B = 3 would damage the first byte of the
  // next, still filtered pixel.
  std::memcpy(p, &bits, B);
}

// Up has no dependency inside the row, so 16 bytes go at once whatever the pixel size. upPlain
// finishes the tail: of 40 bytes, the last 8.
void upSse2(std::uint8_t* row, const std::uint8_t* prior, std::size_t length) {
  std::size_t i = 0;
  for (; i + 16 <= length; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prior + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_add_epi8(x, b));
  }
  upPlain(row, prior, i, length);
}

template <std::size_t B>
void subSse2(std::uint8_t* row, std::size_t length) {
  // Holds the pixel restored last; starting at zero covers the first pixel without a special case.
  // The loop takes whole pixels only, so length must be a multiple of B.
  __m128i a = _mm_setzero_si128();
  for (std::size_t i = 0; i + B <= length; i += B) {
    a = _mm_add_epi8(loadPixel<B>(row + i), a);
    storePixel<B>(row + i, a);
  }
}

template <std::size_t B>
void averageSse2(std::uint8_t* row, const std::uint8_t* prior, std::size_t length) {
  // Masks the low bit of a ^ b, which is set when the sum is odd: 3 and 4 average to 4 rounded up,
  // and subtracting 1 gives 3.
  const __m128i one = _mm_set1_epi8(1);
  __m128i a = _mm_setzero_si128();
  for (std::size_t i = 0; i + B <= length; i += B) {
    const __m128i b = loadPixel<B>(prior + i);
    // _mm_avg_epu8 rounds up; the filter floors.
    const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
    a = _mm_add_epi8(loadPixel<B>(row + i), mean);
    storePixel<B>(row + i, a);
  }
}

__m128i absolute16(__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x)); }

// Each mask lane must be all ones or all zeros, as the compare instructions produce.
__m128i select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// Neighbours as 16-bit lanes: a left, b above, c above-left.
template <std::size_t B>
void paethSse2(std::uint8_t* row, const std::uint8_t* prior, std::size_t length) {
  // Differences reach ±255 and their sum ±510, too wide for bytes, so the bytes are widened with
  // zeros.
  const __m128i zero = _mm_setzero_si128();
  __m128i a = zero, c = zero;
  for (std::size_t i = 0; i + B <= length; i += B) {
    const __m128i b = _mm_unpacklo_epi8(loadPixel<B>(prior + i), zero);
    const __m128i p = _mm_sub_epi16(b, c), q = _mm_sub_epi16(a, c);
    const __m128i pa = absolute16(p), pb = absolute16(q), pc = absolute16(_mm_add_epi16(p, q));
    const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
    // The test for a comes last and overrides the one for b, giving the same tie order as
    // paethPredictor.
    __m128i nearest = select(_mm_cmpeq_epi16(smallest, pb), b, c);
    nearest = select(_mm_cmpeq_epi16(smallest, pa), a, nearest);
    const __m128i x = _mm_add_epi8(loadPixel<B>(row + i), _mm_packus_epi16(nearest, nearest));
    storePixel<B>(row + i, x);
    // The restored pixel becomes the left neighbour, and the one above becomes above-left for the
    // next step.
    a = _mm_unpacklo_epi8(x, zero);
    c = b;
  }
}

template <std::size_t B>
bool applySse2(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior,
               std::size_t length) {
  switch (filter) {
    case kNone:
      return true;
    case kSub:
      subSse2<B>(row, length);
      return true;
    case kUp:
      upSse2(row, prior, length);
      return true;
    case kAverage:
      averageSse2<B>(row, prior, length);
      return true;
    case kPaeth:
      paethSse2<B>(row, prior, length);
      return true;
    default:
      return false;
  }
}

#endif

}  // namespace

bool PngUnfilter::apply(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior,
                        std::size_t length, std::size_t pixelBytes) {
  switch (pixelBytes) {
#if defined(__SSE2__)
    case 3:
      return applySse2<3>(filter, row, prior, length);
    case 4:
      return applySse2<4>(filter, row, prior, length);
#endif
    default:
      return applyPortable(filter, row, prior, length, pixelBytes);
  }
}

bool PngUnfilter::applyPortable(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior,
                                std::size_t length, std::size_t pixelBytes) {
  switch (pixelBytes) {
    case 4:
      return applyPlain<4>(filter, row, prior, length);
    case 3:
      return applyPlain<3>(filter, row, prior, length);
    case 2:
      return applyPlain<2>(filter, row, prior, length);
    // Steps back a single byte, which is also PNG's rule for pixels packed several to a byte.
    default:
      return applyPlain<1>(filter, row, prior, length);
  }
}

}  // namespace engine
