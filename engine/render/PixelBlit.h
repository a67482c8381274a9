#pragma once

#include <cstdint>

#include "core/Image.h"
#include "render/PixmanImageCache.h"

namespace engine {

// Blends a picture "over" whole surface pixels at a whole-pixel offset: untransformed sprites,
// the most common draw. Byte for byte what pixman's "over" gives (the same rounding and the same
// saturation), without its per-draw set-up; eight pixels per step where the CPU has AVX2, four
// in the browser build with wasm SIMD.
class PixelBlit {
 public:
  // Pixel (x, y) of `box` (surface pixels, within the target) takes the source pixel
  // `first[(y - box.y) * stride + (x - box.x)]`.
  static void over(Image& target, const PixelBox& box, const std::uint32_t* first, int stride);

  // Copies the source pixels in place of the box's (the "source" operator).
  static void copy(Image& target, const PixelBox& box, const std::uint32_t* first, int stride);

  // Sets every pixel of the box to `pixel`.
  static void fill(Image& target, const PixelBox& box, std::uint32_t pixel);

  // The same as `over`, one pixel at a time: the reference for the wide loop.
  static void overPortable(Image& target, const PixelBox& box, const std::uint32_t* first,
                           int stride);
};

}  // namespace engine
