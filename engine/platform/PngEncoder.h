#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Image.h"

namespace engine {

// Premultiplied ARGB Image to PNG bytes (8-bit RGBA, straight alpha).
class PngEncoder {
 public:
  static bool encode(const Image& image, std::vector<std::uint8_t>& out, std::string& reason);
};

}  // namespace engine
