#include "scene/CoveredArea.h"

namespace engine {
namespace {

Rect grown(const Rect& r, float by) {
  return {r.minX() - by, r.minY() - by, r.size.width + 2 * by, r.size.height + 2 * by};
}

bool within(const Rect& inner, const Rect& outer) {
  return outer.minX() <= inner.minX() && inner.maxX() <= outer.maxX() &&
         outer.minY() <= inner.minY() && inner.maxY() <= outer.maxY();
}

// One axis of a clip: the open range [lo, hi] kept of the touched range [from, to] when the
// cover holds [coverLo, coverHi] of it and reaches past one end; false when it reaches past
// neither end (or both) or cuts less than a pixel.
bool keptRange(float from, float to, float coverLo, float coverHi, float pixel, float& lo,
               float& hi) {
  if (coverLo <= from && coverHi < to && coverHi >= from + pixel) {
    lo = coverHi;
    hi = to + pixel;
    return true;
  }
  if (coverHi >= to && coverLo > from && coverLo <= to - pixel) {
    lo = from - pixel;
    hi = coverLo;
    return true;
  }
  return false;
}

}  // namespace

bool CoveredArea::hides(const Rect& bounds) const { return within(grown(bounds, pixel), certain); }

std::optional<Rect> CoveredArea::clipFor(const Rect& bounds) const {
  // Pixels a draw touches have their centres within a pixel of its bounds.
  const Rect touched = grown(bounds, pixel);
  const Rect& c = certain;
  float lo = 0, hi = 0;
  if (c.minX() <= touched.minX() && touched.maxX() <= c.maxX() &&
      keptRange(touched.minY(), touched.maxY(), c.minY(), c.maxY(), pixel, lo, hi)) {
    const float left = touched.minX() - pixel;
    return Rect(left, lo, touched.maxX() + pixel - left, hi - lo);
  }
  if (c.minY() <= touched.minY() && touched.maxY() <= c.maxY() &&
      keptRange(touched.minX(), touched.maxX(), c.minX(), c.maxX(), pixel, lo, hi)) {
    const float bottom = touched.minY() - pixel;
    return Rect(lo, bottom, hi - lo, touched.maxY() + pixel - bottom);
  }
  return std::nullopt;
}

}  // namespace engine
