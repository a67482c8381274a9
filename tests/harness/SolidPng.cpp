/*
 * Fills an image in memory and encodes it; width is widened to size_t first, so the pixel count is
 * not multiplied as int.
 */
#include "SolidPng.h"

#include <vector>

#include "core/Image.h"
#include "platform/PngEncoder.h"

namespace engine::testing {

std::string solidPng(int width, int height, std::uint32_t argb) {
  Image image{width, height, std::vector<std::uint32_t>(std::size_t(width) * height, argb)};
  std::vector<std::uint8_t> bytes;
  std::string reason;
  PngEncoder::encode(image, bytes, reason);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace engine::testing
