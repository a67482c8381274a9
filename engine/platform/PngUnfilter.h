#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Undoes a PNG row filter in place (None, Sub, Up, Average, Paeth). Three- and four-byte pixels
// take SSE2 where the machine has it; every other size, and machines without it, the plain loop.
class PngUnfilter {
 public:
  // row: the row's bytes after its filter byte; prior: the previous row already unfiltered
  // (zeros for the first row), both `length` bytes. False for an unknown filter type.
  static bool apply(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior,
                    std::size_t length, std::size_t pixelBytes);
  // The same with the plain loops only: what machines without SSE2 run.
  static bool applyPortable(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior,
                            std::size_t length, std::size_t pixelBytes);
};

}  // namespace engine
