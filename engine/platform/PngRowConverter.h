#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// Turns unfiltered PNG rows into premultiplied ARGB pixels: 8-bit gray, RGB, gray+alpha and
// RGBA, and palette pictures of every depth (through a premultiplied colour table).
class PngRowConverter {
 public:
  // palette: 256 straight RGBA entries, read only for colour type 3.
  PngRowConverter(std::uint8_t colorType, std::uint8_t bitDepth,
                  const std::array<std::uint8_t, 256 * 4>& palette);

  // One row of `width` pixels; row holds at least the row's packed bytes.
  void convert(const std::uint8_t* row, std::uint32_t* out, std::size_t width) const;

  // Straight RGBA8 to premultiplied ARGB, a · c / 255 rounded (exact for every a and c). src may
  // be the bytes of out itself.
  static void premultiply(const std::uint8_t* rgba, std::uint32_t* out, std::size_t count);

 private:
  void convertPalette(const std::uint8_t* row, std::uint32_t* out, std::size_t width) const;

  std::uint8_t colorType_, bitDepth_;
  std::array<std::uint32_t, 256> table_{};  // premultiplied palette
};

}  // namespace engine
