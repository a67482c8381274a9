#include "render/ImageOpacity.h"

#include <algorithm>
#include <cstring>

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
      // Eight pixels per step in two vector registers' worth of lanes.
      using u32x8 = std::uint32_t __attribute__((vector_size(32)));
      u32x8 lanes = ~u32x8{};
      std::size_t k = 0;
      for (; k + 8 <= n; k += 8) {
        u32x8 v;
        std::memcpy(&v, p + k, sizeof v);
        lanes &= v;
      }
      std::uint32_t all = ~0u;
      for (int l = 0; l < 8; ++l) all &= lanes[l];
      for (; k < n; ++k) all &= p[k];
      opaque = (all >> 24) == 0xffu;
    }
    image.opaqueCache = std::int8_t(opaque);
  }
  return image.opaqueCache == 1;
}

}  // namespace engine
