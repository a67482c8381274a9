/*
 * Rotation, bounding, inversion and composition of the affine maps, all on the column layout where
 * (a, b) is the image of +x and (c, d) that of +y.
 */
#include "core/AffineTransform.h"

#include <cmath>

namespace engine {

AffineTransform AffineTransform::rotationClockwise(float degrees) {
  const float r = degreesToRadians(degrees);
  const float cs = std::cos(r);
  const float sn = std::sin(r);
  // Clockwise in a y-up space turns +x towards −y.
  return {cs, -sn, sn, cs, 0, 0};
}

// All four corners are mapped because a turn or a mirror can make any of them the extreme; the
// resulting size is never negative, even under a negative scale.
Rect AffineTransform::applyToRect(const Rect& r) const {
  const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                     apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverted() const {
  const float det = determinant();
  // A map that flattens the plane has no inverse; identity is returned instead of dividing by
  // zero.
  if (det == 0.0f) return {};
  const float inv = 1.0f / det;
  // The translation is the old one taken backwards through the inverse linear part: scale 2 with
  // tx 6 gives scale 0.5 with tx -3, so 1 maps to 8 and back to 1.
  return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

AffineTransform operator*(const AffineTransform& l, const AffineTransform& r) {
  return {l.a * r.a + l.c * r.b, l.b * r.a + l.d * r.b,          l.a * r.c + l.c * r.d,
          l.b * r.c + l.d * r.d, l.a * r.tx + l.c * r.ty + l.tx, l.b * r.tx + l.d * r.ty + l.ty};
}

}  // namespace engine
