#pragma once

#include "core/Geometry.h"

namespace engine {

// 2D affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  static constexpr AffineTransform identity() { return {}; }
  static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Rotation in degrees, positive clockwise (the node convention).
  static AffineTransform rotationClockwise(float degrees);

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // Axis-aligned bounds of the rectangle mapped through this transform.
  Rect applyToRect(const Rect& r) const;
  AffineTransform inverted() const;
  float determinant() const { return a * d - b * c; }
  bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }

  // (lhs * rhs).apply(p) == lhs.apply(rhs.apply(p)): rhs is applied first.
  friend AffineTransform operator*(const AffineTransform& lhs, const AffineTransform& rhs);
  bool operator==(const AffineTransform&) const = default;
};

}  // namespace engine
