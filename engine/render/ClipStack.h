#pragma once

#include <pixman.h>

#include <memory>
#include <span>
#include <vector>

#include "render/PixelTransform.h"
#include "render/PixmanImageCache.h"
#include "render/PolygonRasterizer.h"

namespace engine {

// Nested clips in surface pixels. Every level is a pixel region (rectangles: pixman's clip region,
// the fast path) and, once a general polygon has been pushed, an a8 coverage mask over that
// polygon's box, multiplied with the masks below it. Levels keep their buffers after a pop so
// that the next frame's clips reuse them.
class ClipStack {
 public:
  ClipStack();
  ~ClipStack();
  ClipStack(const ClipStack&) = delete;
  ClipStack& operator=(const ClipStack&) = delete;

  // Drops every clip; the surface itself is the bottom level.
  void reset(const PixelBox& surface);
  void pushBox(const PixelBox& box);
  void pushPolygon(std::span<const PixelPoint> polygon);
  void pop();

  // Depth 0 means no clip pushed.
  int depth() const { return depth_; }
  const pixman_region32_t* region() const;
  // Bounding box of the drawable pixels (empty when the clip is empty).
  PixelBox bounds() const;
  // Coverage mask of the current level, or null; its top-left pixel sits at maskBox().
  pixman_image_t* mask() const;
  PixelBox maskBox() const;

 private:
  struct Level;
  Level& current() const { return *levels_[depth_]; }
  Level& pushLevel();

  std::vector<std::unique_ptr<Level>> levels_;
  int depth_ = 0;
  PolygonRasterizer rasterizer_;
};

}  // namespace engine
