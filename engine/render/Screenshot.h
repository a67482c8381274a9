#pragma once

#include <string>

#include "core/Image.h"

namespace engine {

// Saves a frame (or any render target picture) as a PNG file with alpha.
class Screenshot {
 public:
  // True when the file was written; otherwise one log line names the file and the reason, and an
  // earlier file at `path` is left as it was.
  static bool save(const Image& frame, const std::string& path);
};

}  // namespace engine
