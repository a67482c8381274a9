#include "render/ImageOpacity.h"

#include <algorithm>

namespace engine {

bool isOpaque(const Image& image) {
  if (image.opaqueCache < 0) {
    const std::size_t count = image.empty() ? 0 : std::size_t(image.width) * image.height;
    bool opaque = count > 0 && image.pixels.size() >= count;
    // Branch-free within a block, so that the test vectorises; stops at the first block with a
    // see-through pixel.
    constexpr std::size_t kBlock = 1024;
    for (std::size_t i = 0; opaque && i < count; i += kBlock) {
      const std::uint32_t* p = image.pixels.data() + i;
      const std::size_t n = std::min(kBlock, count - i);
      std::uint32_t all = ~0u;
      for (std::size_t k = 0; k < n; ++k) all &= p[k];
      opaque = (all >> 24) == 0xffu;
    }
    image.opaqueCache = std::int8_t(opaque);
  }
  return image.opaqueCache == 1;
}

}  // namespace engine
