#pragma once

#include <string>

#include "core/Image.h"

namespace engine {

// Writes a premultiplied picture as an 8-bit RGBA PNG (straight alpha), atomically: the bytes go
// to a temporary file beside the target, which is then renamed over it, so a failed write leaves
// an earlier file intact.
class PngFile {
 public:
  // False and a short reason when the picture cannot be encoded or the file cannot be written.
  static bool write(const Image& image, const std::string& path, std::string& reason);
};

}  // namespace engine
