#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/Image.h"

namespace engine {

// PNG bytes to a premultiplied ARGB Image. Every colour type and bit depth is accepted;
// pictures wider or taller than kMaxImageSide are refused before any pixel memory is taken.
// The common kinds (8-bit, not interlaced) take the fast path where the build has it (see
// PngFastDecoder); the rest, and every region, go through libpng.
class PngDecoder {
 public:
  // False and a short reason ("truncated data", "not a PNG file", …) when the bytes are not a
  // usable picture; out is left empty then.
  static bool decode(std::span<const std::uint8_t> bytes, Image& out, std::string& reason);
  // The same through libpng alone, whatever the picture: what the fast path is checked and
  // measured against.
  static bool decodeLibpng(std::span<const std::uint8_t> bytes, Image& out, std::string& reason);
  // Only the pixel rectangle (x, y from the top-left, width × height) of the picture: rows below
  // it are never decoded, so a small region near the top costs a fraction of the whole. Parts of
  // the rectangle outside the picture are transparent. Same failures as decode.
  static bool decodeRegion(std::span<const std::uint8_t> bytes, int x, int y, int width, int height,
                           Image& out, std::string& reason);
  // Straight-alpha RGBA8 pixels (width × height × 4 bytes, top row first) to out.
  static void fromStraightRgba(std::span<const std::uint8_t> rgba, int width, int height,
                               Image& out);
};

}  // namespace engine
