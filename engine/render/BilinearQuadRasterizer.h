#pragma once

#include <cstdint>

#include "core/Image.h"
#include "render/PixelTransform.h"
#include "render/PixmanImageCache.h"
#include "render/TexturedQuad.h"

namespace engine {

// Draws a picture rectangle through a turned (rotated or sheared) affine map with bilinear
// filtering, transparent past its edges, tinted by a vertex colour. pixman only has slow generic
// paths for turned sources; turned sprites and particle quads are common enough to deserve this
// one. Portable integer code, two channels per 32-bit operation; with the wide kernel, four pixels
// per step for pictures read from a framed copy (particles, skeleton parts: copies kept with the
// picture) and the pair loop in AVX2 instructions for large ones read in place.
class BilinearQuadRasterizer {
 public:
  using Blend = QuadBlend;
  using Quad = TexturedQuad;
  using Kernel = RasterKernel;

  explicit BilinearQuadRasterizer(Kernel kernel = Kernel::Wide) : kernel_(kernel) {}

  // Draws the part of `quad` inside `box` (surface pixels, within the target).
  void draw(Image& target, const PixelBox& box, const Quad& quad);

 private:
  Kernel kernel_;
  static constexpr int kPaddedArea = 64 * 64;
  static constexpr int kFramedArea = 512 * 512;
  static constexpr int kMaxFrame = 16;
};

}  // namespace engine
