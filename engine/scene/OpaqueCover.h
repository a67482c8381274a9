#pragma once

#include <optional>

#include "core/Canvas.h"
#include "core/Geometry.h"
#include "core/Image.h"
#include "core/Ref.h"
#include "scene/Sprite.h"

namespace engine {

// A sprite drawn later in the same pass that paints over part of the surface with fully opaque
// pixels (a table in front of the characters behind it): what a node draws there before it is
// certainly painted over, so the node may leave it out. Only sure cases count: the sprite is a
// later child of a node visiting onto the same canvas, shown at full opacity with the normal
// blend and without a turn; the area is the largest rectangle of opaque texels of its picture,
// shrunk by the reach of the picture's filtering and of pixel rounding.
class OpaqueCover {
 public:
  // Where the cover certainly paints, in the canvas's design units: every pixel whose centre
  // lies in `certain` ends up as the cover's own pixel. `pixel` is one surface pixel in design
  // units (a lower bound of the pixel density, so margins err on the safe side).
  struct Area {
    Rect certain;
    float pixel = 1;

    // True when a draw whose bounds (design units) are `bounds` touches only covered pixels.
    bool hides(const Rect& bounds) const;
    // A clip that keeps every pixel a group of draws with these bounds touches outside the
    // covered area, when the covered part of the bounds is a whole side (the cover spans the
    // bounds across); none when there is no such side or nothing would be cut.
    std::optional<Rect> clipFor(const Rect& bounds) const;
  };

  OpaqueCover() = default;
  explicit OpaqueCover(Sprite* sprite);

  Sprite* sprite() const { return sprite_.get(); }
  // The area covered after `node`, which is drawing onto `canvas` now; none when not certain.
  std::optional<Area> after(const Node& node, const Canvas& canvas) const;

  // The largest rectangle of fully opaque pixels of the picture (empty: none), worked out once
  // per picture content.
  static Image::Box opaqueBox(const Image& image);

 private:
  RefPtr<Sprite> sprite_;
};

}  // namespace engine
