#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/Image.h"

namespace engine {

// The decode path for the pictures the game ships (8-bit, not interlaced, one zlib stream):
// chunks checked and joined, inflated in one call into a buffer of exactly the rows' size, each
// row unfiltered and turned premultiplied while it is still in the cache. Anything else is
// recognised as Unusual and left to the general decoder.
class PngFastDecoder {
 public:
  enum class Verdict { Decoded, Refused, Unusual };

  // Decoded: out holds the picture. Refused: reason says why, out is empty. Unusual: out is
  // empty and nothing is reported; the general decoder decides.
  static Verdict decode(std::span<const std::uint8_t> bytes, Image& out, std::string& reason);
};

}  // namespace engine
