#pragma once

#include <cmath>

#include "core/AffineTransform.h"

namespace engine {

// A point in surface pixels (y down), kept in double so that exact cases stay exact.
struct PixelPoint {
  double x = 0.0;
  double y = 0.0;
};

// Affine map in double precision: x' = a·x + c·y + tx, y' = b·x + d·y + ty. The renderer composes
// design-space transforms with the pixel mapping in this type so that integer results can be
// recognised reliably.
struct PixelTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static PixelTransform from(const AffineTransform& t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }

  PixelPoint apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
  double determinant() const { return a * d - b * c; }

  PixelTransform inverted() const {
    const double inv = 1.0 / determinant();
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
  }

  // rhs is applied first.
  friend PixelTransform operator*(const PixelTransform& l, const PixelTransform& r) {
    return {l.a * r.a + l.c * r.b, l.b * r.a + l.d * r.b,          l.a * r.c + l.c * r.d,
            l.b * r.c + l.d * r.d, l.a * r.tx + l.c * r.ty + l.tx, l.b * r.tx + l.d * r.ty + l.ty};
  }

  // No rotation or shear: the unit square maps to an axis-aligned rectangle.
  bool isAxisAligned() const { return nearZero(b) && nearZero(c); }
  // Every entry is −1, 0 or 1 and the translation is whole: a pixel-exact copy, flip or turn.
  bool isPixelExact() const {
    return isUnitOrZero(a) && isUnitOrZero(b) && isUnitOrZero(c) && isUnitOrZero(d) &&
           nearZero(std::fabs(a * d - b * c) - 1) && isWhole(tx) && isWhole(ty);
  }
  bool isIntegerTranslation() const {
    return nearZero(a - 1) && nearZero(b) && nearZero(c) && nearZero(d - 1) && isWhole(tx) &&
           isWhole(ty);
  }

 private:
  static bool nearZero(double v) { return std::fabs(v) < 1e-6; }
  static bool isWhole(double v) { return std::fabs(v - std::round(v)) < 1e-4; }
  static bool isUnitOrZero(double v) { return nearZero(v) || nearZero(std::fabs(v) - 1); }
};

}  // namespace engine
