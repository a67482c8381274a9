#pragma once

#include <string>

#include "core/Image.h"

namespace desktop {

// Writes a premultiplied ARGB picture as an 8-bit RGBA PNG (straight alpha), through a temporary
// file renamed into place. False with *reason when it cannot.
class PngWriter {
 public:
  static bool write(const engine::Image& image, const std::string& path, std::string* reason);
};

}  // namespace desktop
