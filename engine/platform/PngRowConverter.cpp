/*
 * Packs unfiltered PNG rows into 32-bit premultiplied ARGB words, one row per call. The
 * constructor premultiplies the palette once for colour type 3, so palette rows become plain
 * lookups in table_. convert picks the loop by colour type; the bit depth matters only for palette
 * rows, and the other loops read one byte per sample.
 */
#include "platform/PngRowConverter.h"

namespace engine {

namespace {

// Each pixel is read before its word is written and no iteration depends on another, so the
// loops vectorise (GCC at -O2 needs asking).
#if defined(__GNUC__) && !defined(__clang__)
#define VECTORISE __attribute__((optimize("tree-vectorize")))
#define NO_LOOP_DEPENDENCY _Pragma("GCC ivdep")
#else  // clang vectorises at -O2 already
#define VECTORISE
#define NO_LOOP_DEPENDENCY _Pragma("clang loop vectorize(assume_safety)")
#endif

// Divides c * a by 255 with rounding, using shifts only. For c = 200 and a = 128, t is 25728, and
// (100 + 25728) >> 8 gives 100, the rounded value of 100.39.
std::uint32_t timesAlpha(std::uint32_t c, std::uint32_t a) {
  const std::uint32_t t = c * a + 0x80;
  return ((t >> 8) + t) >> 8;
}

// The multiplication copies the gray byte into all three colour channels: 0x40 becomes 0xff404040.
VECTORISE void grayRow(const std::uint8_t* row, std::uint32_t* out, std::size_t width) {
  NO_LOOP_DEPENDENCY
  for (std::size_t i = 0; i < width; ++i) out[i] = 0xff000000u | (row[i] * 0x010101u);
}

VECTORISE void rgbRow(const std::uint8_t* row, std::uint32_t* out, std::size_t width) {
  NO_LOOP_DEPENDENCY
  for (std::size_t i = 0; i < width; ++i) {
    out[i] = 0xff000000u | (std::uint32_t(row[3 * i]) << 16) |
             (std::uint32_t(row[3 * i + 1]) << 8) | row[3 * i + 2];
  }
}

VECTORISE void grayAlphaRow(const std::uint8_t* row, std::uint32_t* out, std::size_t width) {
  NO_LOOP_DEPENDENCY
  for (std::size_t i = 0; i < width; ++i) {
    const std::uint32_t a = row[2 * i + 1];
    out[i] = (a << 24) | (timesAlpha(row[2 * i], a) * 0x010101u);
  }
}

}  // namespace

PngRowConverter::PngRowConverter(std::uint8_t colorType, std::uint8_t bitDepth,
                                 const std::array<std::uint8_t, 256 * 4>& palette)
    : colorType_(colorType), bitDepth_(bitDepth) {
  // For other colour types the table stays zero and convert never reads it.
  if (colorType_ == 3) premultiply(palette.data(), table_.data(), table_.size());
}

VECTORISE void PngRowConverter::premultiply(const std::uint8_t* rgba, std::uint32_t* out,
                                            std::size_t count) {
  NO_LOOP_DEPENDENCY
  for (std::size_t i = 0; i < count; ++i) {
    // The same arithmetic as timesAlpha, written out per channel. All four bytes are read before
    // the word is stored, which is what lets the conversion run in place.
    const std::uint32_t a = rgba[4 * i + 3];
    std::uint32_t r = rgba[4 * i] * a + 0x80;
    std::uint32_t g = rgba[4 * i + 1] * a + 0x80;
    std::uint32_t b = rgba[4 * i + 2] * a + 0x80;
    r = ((r >> 8) + r) >> 8;
    g = ((g >> 8) + g) >> 8;
    b = ((b >> 8) + b) >> 8;
    out[i] = (a << 24) | (r << 16) | (g << 8) | b;
  }
}

void PngRowConverter::convertPalette(const std::uint8_t* row, std::uint32_t* out,
                                     std::size_t width) const {
  if (bitDepth_ == 8) {
    for (std::size_t i = 0; i < width; ++i) out[i] = table_[row[i]];
    return;
  }
  // Several indices to a byte, the leftmost pixel in the high bits.
  const unsigned depth = bitDepth_, perByte = 8 / depth, mask = (1u << depth) - 1;
  for (std::size_t i = 0; i < width; ++i) {
    // At depth 2, pixel 5 is the second of four in byte 1: the shift is 8 - 2 * 2 = 4, which
    // selects bits 5 and 4.
    const unsigned shift = 8 - depth * (1 + i % perByte);
    out[i] = table_[(row[i / perByte] >> shift) & mask];
  }
}

void PngRowConverter::convert(const std::uint8_t* row, std::uint32_t* out,
                              std::size_t width) const {
  switch (colorType_) {
    case 0:
      grayRow(row, out, width);
      break;
    case 2:
      rgbRow(row, out, width);
      break;
    case 3:
      convertPalette(row, out, width);
      break;
    case 4:
      grayAlphaRow(row, out, width);
      break;
    // Every remaining colour type is taken as straight RGBA, four bytes a pixel.
    default:
      premultiply(row, out, width);
      break;
  }
}

}  // namespace engine
