#include "scene/OpaqueCover.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Sprite.h"

namespace engine {
namespace {

// Surface pixels per design unit, at most 1: the screen's density, and render targets' (their
// design units are pixels).
float pixelDensity() {
  EngineContext* context = EngineContext::current();
  if (!context) return 1;
  const Director& director = context->director();
  const Size frame = director.getFrameSize();
  const Size design = director.getWinSize();
  if (design.width <= 0 || design.height <= 0) return 1;
  return std::min({1.0f, frame.width / design.width, frame.height / design.height});
}

// Index of `child` among `parent`'s children, or -1.
long indexOf(const Node& parent, const Node* child) {
  const auto& children = parent.getChildren();
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (children[i].get() == child) return long(i);
  }
  return -1;
}

}  // namespace

OpaqueCover::OpaqueCover(Sprite* sprite) : sprite_(sprite) {}

std::optional<OpaqueCover::Area> OpaqueCover::after(const Node& node, const Canvas& canvas) const {
  const Sprite* cover = sprite_.get();
  // A subclass may draw otherwise than a sprite does.
  if (!cover || typeid(*cover) != typeid(Sprite) || !cover->isVisible() ||
      cover->getOpacity() != 255 || cover->getBlendFunc() != BlendFunc::alphaPremultiplied()) {
    return std::nullopt;
  }
  // The cover's parent is drawing onto this canvas now, and the cover comes after the child
  // that holds `node`.
  const Node* parent = cover->getParent();
  if (!parent || parent->visitingCanvas() != &canvas) return std::nullopt;
  const Node* branch = &node;
  while (branch && branch->getParent() != parent) branch = branch->getParent();
  if (!branch || branch == cover) return std::nullopt;
  const long branchIndex = indexOf(*parent, branch);
  if (branchIndex < 0 || branchIndex >= indexOf(*parent, cover)) return std::nullopt;

  Rect source;
  AffineTransform m;
  if (!cover->drawnQuad(parent->visitingTransform() * cover->nodeToParentTransform(), source, m)) {
    return std::nullopt;
  }
  if (m.b != 0 || m.c != 0 || m.a == 0 || m.d == 0) return std::nullopt;

  // The opaque texels inside the drawn rectangle (rounded as the renderer rounds it), less the
  // filter's reach: a shrunk picture blends about one texel per pixel more.
  const Image& image = cover->getTexture()->image();
  const Image::Box box = opaqueBox(image);
  const float sx = std::round(source.minX()), sy = std::round(source.minY());
  const float sh = std::round(source.size.height);
  const float density = pixelDensity();
  const float reach = 2 + 1 / (density * std::min(std::fabs(m.a), std::fabs(m.d)));
  const float u0 = std::max(float(box.x0), sx) + reach;
  const float u1 = std::min(float(box.x1), sx + std::round(source.size.width)) - reach;
  const float v0 = std::max(float(box.y0), sy) + reach;
  const float v1 = std::min(float(box.y1), sy + sh) - reach;
  if (u1 <= u0 || v1 <= v0) return std::nullopt;

  // Texels (y down) to the quad (y up) to the surface.
  const Vec2 p = m.apply({u0 - sx, sy + sh - v1});
  const Vec2 q = m.apply({u1 - sx, sy + sh - v0});
  const float pixel = 1 / density;
  const Rect certain(std::min(p.x, q.x) + pixel, std::min(p.y, q.y) + pixel,
                     std::fabs(q.x - p.x) - 2 * pixel, std::fabs(q.y - p.y) - 2 * pixel);
  if (certain.size.width <= 0 || certain.size.height <= 0) return std::nullopt;
  return Area{certain, pixel};
}

Image::Box OpaqueCover::opaqueBox(const Image& image) {
  Image::Box& cached = image.opaqueBoxCache;
  if (cached.x1 >= 0) return cached;
  // Row by row, the run of opaque pixels ending at the row in each column; the largest
  // rectangle standing on the row comes from a stack of rising runs.
  Image::Box best{0, 0, 0, 0};
  long bestArea = 0;
  std::vector<int> heights(std::size_t(std::max(image.width, 0)), 0);
  std::vector<int> rising;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      int& h = heights[std::size_t(x)];
      h = Image::alphaOf(image.at(x, y)) == 255 ? h + 1 : 0;
    }
    rising.clear();
    for (int x = 0; x <= image.width; ++x) {
      const int h = x < image.width ? heights[std::size_t(x)] : 0;
      while (!rising.empty() && heights[std::size_t(rising.back())] >= h) {
        const int height = heights[std::size_t(rising.back())];
        rising.pop_back();
        const int left = rising.empty() ? 0 : rising.back() + 1;
        const long area = long(height) * (x - left);
        if (area > bestArea) {
          bestArea = area;
          best = {left, y - height + 1, x, y + 1};
        }
      }
      rising.push_back(x);
    }
  }
  cached = best;
  return best;
}

}  // namespace engine
