#pragma once

#include <cstdint>
#include <vector>

namespace fixtures {

// A PNG whose rows go through chosen filters, with the faults a reader must catch on demand:
// split or cut pixel data, a stream that inflates short or long, a broken checksum, bytes after
// the end.
struct FilteredPng {
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  std::uint8_t bitDepth = 8;
  std::uint8_t colorType = 6;
  std::uint8_t interlace = 0;         // rows as given either way: fine for 1 × 1 pictures
  std::vector<std::uint8_t> palette;  // PLTE
  std::vector<std::uint8_t> trns;     // tRNS
  std::vector<std::uint8_t> rows;     // packed rows, height × row bytes, unfiltered
  std::vector<std::uint8_t> filters;  // filter of row y: filters[y % size]; none when empty
  std::size_t idatPiece = 0;          // pixel data split into chunks of this size (0: one)
  long inflatedExtra = 0;             // bytes added (> 0) to or cut (< 0) from the rows' stream
  bool breakIdatChecksum = false;
  std::vector<std::uint8_t> afterEnd;  // bytes after IEND

  std::size_t rowBytes() const;
  std::vector<std::uint8_t> bytes() const;
};

}  // namespace fixtures
