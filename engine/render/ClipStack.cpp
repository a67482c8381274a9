/*
 * Keeps a stack of nested clips, each level holding the full result of itself and the levels
 * below, so the accessors read only the current one. A push copies the region and borrowed mask
 * from below, then narrows them: a box cuts the region alone, a polygon also builds a coverage
 * mask multiplied by the one below. Popping just steps back down. Call reset() first, since a new
 * base level has an empty region.
 */
#include "render/ClipStack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Assert.h"

namespace engine {

struct ClipStack::Level {
  Level() { pixman_region32_init(&region); }
  ~Level() {
    pixman_region32_fini(&region);
    releaseMask();
  }
  void releaseMask() {
    if (ownMask) pixman_image_unref(ownMask);
    ownMask = nullptr;
  }

  pixman_region32_t region;
  // The mask in force at this level: this level's own or one from below.
  pixman_image_t* mask = nullptr;
  PixelBox maskBox;
  pixman_image_t* ownMask = nullptr;
  std::vector<std::uint32_t> maskPixels;  // 32-bit words keep a8 rows 4-byte aligned
};

ClipStack::ClipStack() { levels_.push_back(std::make_unique<Level>()); }
ClipStack::~ClipStack() = default;

void ClipStack::reset(const PixelBox& surface) {
  depth_ = 0;
  Level& base = current();
  // Frees the old region's storage first, because the init call overwrites the struct without
  // releasing it.
  pixman_region32_fini(&base.region);
  pixman_region32_init_rect(&base.region, surface.x, surface.y, unsigned(surface.width),
                            unsigned(surface.height));
  base.mask = nullptr;
}

ClipStack::Level& ClipStack::pushLevel() {
  Level& below = current();
  ++depth_;
  // `below` stays valid if the vector grows, as only the pointers to the levels move.
  if (std::size_t(depth_) >= levels_.size()) levels_.push_back(std::make_unique<Level>());
  Level& level = current();
  // reset() drops levels without releasing their masks, so a reused level may still hold one over
  // its old pixels.
  level.releaseMask();
  pixman_region32_copy(&level.region, &below.region);
  level.mask = below.mask;
  level.maskBox = below.maskBox;
  return level;
}

void ClipStack::pushBox(const PixelBox& box) {
  Level& level = pushLevel();
  // A negative size would turn into a huge unsigned one, so it is clamped to zero.
  pixman_region32_intersect_rect(&level.region, &level.region, box.x, box.y,
                                 unsigned(std::max(box.width, 0)),
                                 unsigned(std::max(box.height, 0)));
}

void ClipStack::pushPolygon(std::span<const PixelPoint> polygon) {
  const pixman_image_t* belowMask = current().mask;
  const PixelBox belowMaskBox = current().maskBox;
  Level& level = pushLevel();

  double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
  for (const PixelPoint& p : polygon) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  PixelBox box = bounds();
  if (!polygon.empty()) {
    // Rounding outward keeps partly covered edge pixels: x from 2.3 to 5.6 gives columns 2 to 6,
    // width 4. Limiting to the current bounds keeps the mask small.
    const double x0 = std::max(std::floor(minX), double(box.x));
    const double y0 = std::max(std::floor(minY), double(box.y));
    const double x1 = std::min(std::ceil(maxX), double(box.right()));
    const double y1 = std::min(std::ceil(maxY), double(box.bottom()));
    box = PixelBox{int(x0), int(y0), int(std::max(x1 - x0, 0.0)), int(std::max(y1 - y0, 0.0))};
  } else {
    box.width = 0;
  }
  pixman_region32_intersect_rect(&level.region, &level.region, box.x, box.y, unsigned(box.width),
                                 unsigned(box.height));
  if (box.empty()) return;

  // One byte per pixel, rounded up to whole words: width 5 takes 2 words, a stride of 8 bytes.
  const int strideWords = (box.width + 3) / 4;
  level.maskPixels.assign(std::size_t(strideWords) * box.height, 0);
  level.ownMask = pixman_image_create_bits_no_clear(PIXMAN_a8, box.width, box.height,
                                                    level.maskPixels.data(), strideWords * 4);
  if (!level.ownMask) return;
  rasterizer_.fill(level.ownMask, box, polygon);
  if (belowMask) {
    // IN multiplies the two coverages. The source offset aligns the masks: a box at x 14 over a
    // mask at x 10 reads from column 4.
    pixman_image_composite32(PIXMAN_OP_IN, const_cast<pixman_image_t*>(belowMask), nullptr,
                             level.ownMask, box.x - belowMaskBox.x, box.y - belowMaskBox.y, 0, 0, 0,
                             0, box.width, box.height);
  }
  level.mask = level.ownMask;
  level.maskBox = box;
}

void ClipStack::pop() {
  ENGINE_ASSERT(depth_ > 0, "popClip without a matching pushClip");
  if (depth_ == 0) return;
  // Only the image wrapper goes; maskPixels keeps its memory for the next push.
  current().releaseMask();
  --depth_;
}

const pixman_region32_t* ClipStack::region() const { return &current().region; }

PixelBox ClipStack::bounds() const {
  const pixman_box32_t* e = pixman_region32_extents(&current().region);
  if (e->x2 <= e->x1 || e->y2 <= e->y1) return {e->x1, e->y1, 0, 0};
  return {e->x1, e->y1, e->x2 - e->x1, e->y2 - e->y1};
}

pixman_image_t* ClipStack::mask() const { return current().mask; }

PixelBox ClipStack::maskBox() const { return current().maskBox; }

}  // namespace engine
