#pragma once

#include <pixman.h>

#include <span>
#include <vector>

#include "render/PixelTransform.h"
#include "render/PixmanImageCache.h"

namespace engine {

// Antialiased polygon coverage (even-odd rule) into an a8 image: the polygon is cut to the image,
// split into horizontal bands at its vertices and handed to pixman as trapezoids. Keeps its
// working buffers between calls.
class PolygonRasterizer {
 public:
  // Adds the coverage of `polygon` (surface pixels) to `a8`, whose top-left pixel sits at
  // (area.x, area.y) of the surface and which is area.width × area.height pixels.
  void fill(pixman_image_t* a8, const PixelBox& area, std::span<const PixelPoint> polygon);

 private:
  void clipToArea(const PixelBox& area, std::span<const PixelPoint> polygon);
  void buildTrapezoids();

  struct Edge {
    PixelPoint top, bottom;
  };
  std::vector<PixelPoint> clipped_, scratch_;
  std::vector<Edge> edges_;
  std::vector<double> ys_;
  std::vector<std::pair<double, const Edge*>> crossings_;
  std::vector<pixman_trapezoid_t> traps_;
};

}  // namespace engine
