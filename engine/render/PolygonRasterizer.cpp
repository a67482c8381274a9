/*
 * Adds a polygon's coverage to an a8 image. fill() clips the points, moves them to the image's
 * origin and cuts the shape into bands between neighbouring vertex heights, which yield trapezoids
 * for pixman. The member buffers carry each step's result to the next, so the order of steps is
 * fixed and calls on one object must not overlap.
 */
#include "render/PolygonRasterizer.h"

#include <algorithm>

namespace engine {
namespace {

pixman_point_fixed_t toFixed(PixelPoint p) {
  return {pixman_double_to_fixed(p.x), pixman_double_to_fixed(p.y)};
}

// Needs p.y and q.y to differ; buildTrapezoids() keeps horizontal edges out.
double xAt(const PixelPoint& p, const PixelPoint& q, double y) {
  return p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y);
}

// One Sutherland–Hodgman pass against the half-plane where sign·(coordinate − limit) ≥ 0.
void clipPass(const std::vector<PixelPoint>& in, std::vector<PixelPoint>& out, bool vertical,
              double limit, double sign) {
  out.clear();
  if (in.empty()) return;
  auto inside = [&](const PixelPoint& p) { return sign * ((vertical ? p.x : p.y) - limit) >= 0; };
  auto cross = [&](const PixelPoint& p, const PixelPoint& q) {
    const double t = vertical ? (limit - p.x) / (q.x - p.x) : (limit - p.y) / (q.y - p.y);
    return PixelPoint{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
  };
  // Starting from the last point takes in the closing edge. cross() runs only when the ends lie on
  // different sides, so its divisor is not zero: from x = −3 to 1 with limit −1, t is 0.5.
  PixelPoint prev = in.back();
  bool prevInside = inside(prev);
  for (const PixelPoint& cur : in) {
    const bool curInside = inside(cur);
    if (curInside != prevInside) out.push_back(cross(prev, cur));
    if (curInside) out.push_back(cur);
    prev = cur;
    prevInside = curInside;
  }
}

}  // namespace

void PolygonRasterizer::fill(pixman_image_t* a8, const PixelBox& area,
                             std::span<const PixelPoint> polygon) {
  if (polygon.size() < 3 || area.empty()) return;
  clipToArea(area, polygon);
  if (clipped_.size() < 3) return;
  for (PixelPoint& p : clipped_) {
    p.x -= area.x;
    p.y -= area.y;
  }
  buildTrapezoids();
  if (!traps_.empty()) pixman_add_trapezoids(a8, 0, 0, int(traps_.size()), traps_.data());
}

void PolygonRasterizer::clipToArea(const PixelBox& area, std::span<const PixelPoint> polygon) {
  // Cut a pixel outside the area so that edges on its border keep their antialiasing, and so
  // that far-off points (parked nodes) never reach pixman's 16.16 fixed point.
  clipped_.assign(polygon.begin(), polygon.end());
  // clipPass() clears its output first, so the two buffers must differ; the fourth pass ends back
  // in clipped_.
  clipPass(clipped_, scratch_, true, area.x - 1.0, 1);
  clipPass(scratch_, clipped_, true, area.right() + 1.0, -1);
  clipPass(clipped_, scratch_, false, area.y - 1.0, 1);
  clipPass(scratch_, clipped_, false, area.bottom() + 1.0, -1);
}

void PolygonRasterizer::buildTrapezoids() {
  edges_.clear();
  ys_.clear();
  traps_.clear();
  for (std::size_t i = 0; i < clipped_.size(); ++i) {
    const PixelPoint& p = clipped_[i];
    const PixelPoint& q = clipped_[(i + 1) % clipped_.size()];
    ys_.push_back(p.y);
    // A horizontal edge bounds no span, but its height still parts two bands.
    if (p.y == q.y) continue;
    edges_.push_back(p.y < q.y ? Edge{p, q} : Edge{q, p});
  }
  std::sort(ys_.begin(), ys_.end());
  ys_.erase(std::unique(ys_.begin(), ys_.end()), ys_.end());

  for (std::size_t band = 0; band + 1 < ys_.size(); ++band) {
    const double y0 = ys_[band];
    const double y1 = ys_[band + 1];
    // Edges may meet at a band's top or bottom, so they are ordered left to right at its middle.
    const double mid = 0.5 * (y0 + y1);
    crossings_.clear();
    for (const Edge& e : edges_) {
      if (e.top.y <= y0 && e.bottom.y >= y1) crossings_.emplace_back(xAt(e.top, e.bottom, mid), &e);
    }
    std::sort(crossings_.begin(), crossings_.end(),
              [](const auto& l, const auto& r) { return l.first < r.first; });
    // Crossings at x = 2, 5, 8 and 11 fill 2–5 and 8–11.
    for (std::size_t i = 0; i + 1 < crossings_.size(); i += 2) {
      const Edge& left = *crossings_[i].second;
      const Edge& right = *crossings_[i + 1].second;
      // Whole edges are passed and y0 and y1 bound them, so an edge keeps the same line in each
      // band it spans.
      traps_.push_back({pixman_double_to_fixed(y0),
                        pixman_double_to_fixed(y1),
                        {toFixed(left.top), toFixed(left.bottom)},
                        {toFixed(right.top), toFixed(right.bottom)}});
    }
  }
}

}  // namespace engine
