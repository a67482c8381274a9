#pragma once

#include <cstdint>
#include <vector>

#include "core/Image.h"
#include "render/PixelTransform.h"
#include "render/PixmanImageCache.h"

namespace engine {

// Draws a picture rectangle through a turned (rotated or sheared) affine map with bilinear
// filtering, transparent past its edges, tinted by a vertex colour. pixman only has slow generic
// paths for turned sources; turned sprites and particle quads are common enough to deserve this
// one. Portable integer code, two channels per 32-bit operation.
class BilinearQuadRasterizer {
 public:
  enum class Blend { Over, Add, DestinationOut };

  struct Quad {
    const Image* image = nullptr;
    PixelBox source;            // rectangle of the picture that is drawn
    PixelTransform toSource;    // surface pixel position → position in `source` (pixels)
    std::uint32_t color = ~0u;  // premultiplied vertex colour; all ones draws the picture as is
    Blend blend = Blend::Over;
  };

  // Which loops draw the quads: the portable ones, or, where the CPU has AVX2, one that draws
  // four pixels per step for small pictures (particles) and the pair loop in AVX2 instructions for
  // large ones (pixel for pixel the same result).
  enum class Kernel { Portable, Wide };

  explicit BilinearQuadRasterizer(Kernel kernel = Kernel::Wide) : kernel_(kernel) {}

  // Whether this CPU runs the four-pixel loop.
  static bool hasWideKernel();

  // Draws the part of `quad` inside `box` (surface pixels, within the target).
  void draw(Image& target, const PixelBox& box, const Quad& quad);

 private:
  Kernel kernel_;
  static constexpr int kPaddedArea = 64 * 64;
  static constexpr int kMaxFrame = 16;
  // The copy of a small picture inside its transparent frame, and that frame's shape.
  struct PaddedShape {
    int width = 0, height = 0, frame = 0;
  };
  std::vector<std::uint32_t> padded_;
  PaddedShape paddedShape_;
};

}  // namespace engine
