#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/Image.h"
#include "core/Texture2D.h"
#include "scene/Sprite.h"

namespace engine::test {

// Picture of one premultiplied colour.
inline Image filledImage(int width, int height, std::uint32_t argb) {
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(std::size_t(width) * height, argb);
  return image;
}

// Picture from rows top-down.
inline Image imageFromRows(int width, std::initializer_list<std::uint32_t> pixels) {
  Image image;
  image.width = width;
  image.height = int(pixels.size()) / width;
  image.pixels.assign(pixels.begin(), pixels.end());
  return image;
}

// Exact a·b/255 with rounding, the product compositing uses.
constexpr std::uint8_t mul255(unsigned a, unsigned b) { return std::uint8_t((a * b + 127) / 255); }

std::string describePixel(std::uint32_t argb);

// Reads an 8-bit RGBA PNG file back as straight RGBA bytes; empty on failure.
struct Rgba {
  std::uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
// A sprite over a fresh texture holding `image`.
inline RefPtr<Sprite> spriteOf(Image image) {
  return Sprite::createWithTexture(makeRef<Texture2D>("fixture", std::move(image)).get());
}

bool readPngRgba(const std::string& path, int& width, int& height, std::vector<Rgba>& out);

}  // namespace engine::test
