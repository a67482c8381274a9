#pragma once

#include <cstdint>
#include <vector>

#include "core/Image.h"
#include "render/PixelTransform.h"
#include "render/PixmanImageCache.h"
#include "render/TexturedQuad.h"

namespace engine {

// Draws a picture rectangle scaled along the pixel axes (no turn) with bilinear filtering, its
// edge pixels repeated past its edges as GL clamping does, tinted by a vertex colour. Squeezed
// layers put the whole frame through this, so it is separable: source columns and weights are
// set up once per quad, whole-pixel rows read one source row only, and the result is what
// pixman's bilinear compositing of the same job gives, byte for byte (the same 7-bit weights and
// 16.16 positions, the same rounding).
class ScaledQuadRasterizer {
 public:
  using Blend = QuadBlend;
  using Quad = TexturedQuad;
  using Kernel = RasterKernel;

  explicit ScaledQuadRasterizer(Kernel kernel = Kernel::Wide) : kernel_(kernel) {}

  // Draws every pixel of `box` (surface pixels, within the target) from the quad's picture.
  void draw(Image& target, const PixelBox& box, const Quad& quad);
  // The same pixels over transparent ones: `out` (box-sized, cleared) holds surface pixel
  // (box.x, box.y) at its (0, 0).
  void drawInto(Image& out, const PixelBox& box, const Quad& quad);

 private:
  void drawRows(std::uint32_t* dst, std::ptrdiff_t dstStride, const PixelBox& box,
                const Quad& quad);
  // Sets up the eight-texel loads for the wide loop; false where some columns read too far apart.
  bool groupPairs(int width);

  Kernel kernel_;
  // Per surface column of the box: the left texel of the pair it reads, and the pair's weights
  // as the bytes (left, right) four times, summing to 128.
  std::vector<std::int32_t> columns_;
  std::vector<std::uint64_t> weights_;
  // Where four neighbouring columns read within eight texels: the first of those texels, and
  // the order that picks the four pairs out of them.
  std::vector<std::int32_t> groupBase_, groupOrder_;
  std::vector<std::uint32_t> narrow_;  // a one-pixel-wide picture widened to two
};

}  // namespace engine
