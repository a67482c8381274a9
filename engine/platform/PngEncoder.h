#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Image.h"

namespace engine {

// Premultiplied ARGB Image to PNG bytes (8-bit RGBA, straight alpha).
class PngEncoder {
 public:
  // How hard the encoder works: the defaults are libpng's (zlib level 6, a filter chosen per
  // row); pictures written often and read back by the game trade size for time.
  struct Settings {
    int compressionLevel = 6;     // zlib: 0 stores, 1 fastest … 9 smallest
    bool adaptiveFilters = true;  // false: rows are stored unfiltered
  };

  static bool encode(const Image& image, std::vector<std::uint8_t>& out, std::string& reason);
  static bool encode(const Image& image, std::vector<std::uint8_t>& out, std::string& reason,
                     const Settings& settings);
};

}  // namespace engine
