#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

// A PNG written chunk by chunk, so tests can make any colour type, depth or header.
struct RawPng {
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  std::uint8_t bitDepth = 8;
  std::uint8_t colorType = 6;         // 0 gray, 2 RGB, 3 palette, 4 gray+alpha, 6 RGBA
  std::vector<std::uint8_t> palette;  // PLTE: RGB triples
  std::vector<std::uint8_t> trns;     // tRNS contents
  // Packed rows without filter bytes, height × ceil(width × channels × depth / 8).
  std::vector<std::uint8_t> rows;

  std::vector<std::uint8_t> bytes() const;
};

}  // namespace fixtures
