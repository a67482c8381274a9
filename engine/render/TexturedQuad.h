#pragma once

#include <cstdint>

#include "core/Image.h"
#include "render/PixelTransform.h"
#include "render/PixmanImageCache.h"

namespace engine {

// How the canvas's own rasterizers put a sample on the surface.
enum class QuadBlend { Over, Add, DestinationOut };

// A picture rectangle drawn through an affine map, as the canvas's own rasterizers take it.
struct TexturedQuad {
  const Image* image = nullptr;
  PixelBox source;            // rectangle of the picture that is drawn
  PixelTransform toSource;    // surface pixel position → position in `source` (pixels)
  std::uint32_t color = ~0u;  // premultiplied vertex colour; all ones draws the picture as is
  QuadBlend blend = QuadBlend::Over;
};

// Which loops a rasterizer runs: the portable ones, or the AVX2 ones where the CPU has them
// (pixel for pixel the same result).
enum class RasterKernel { Portable, Wide };

// Whether this CPU runs AVX2 code (worked out once).
bool cpuHasAvx2();

}  // namespace engine
