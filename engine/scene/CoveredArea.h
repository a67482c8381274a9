#pragma once

#include <optional>

#include "core/Geometry.h"

namespace engine {

// Where an opaque cover certainly paints, in the canvas's design units: every pixel whose centre
// lies in `certain` ends up as the cover's own pixel. `pixel` is one surface pixel in design
// units (a lower bound of the pixel density, so margins err on the safe side).
struct CoveredArea {
  Rect certain;
  float pixel = 1;

  // True when a draw whose bounds (design units) are `bounds` touches only covered pixels.
  bool hides(const Rect& bounds) const;
  // A clip that keeps every pixel a group of draws with these bounds touches outside the
  // covered area, when the covered part of the bounds is a whole side (the cover spans the
  // bounds across); none when there is no such side or nothing would be cut.
  std::optional<Rect> clipFor(const Rect& bounds) const;
};

}  // namespace engine
