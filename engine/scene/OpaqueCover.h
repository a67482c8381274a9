#pragma once

#include <optional>

#include "core/Canvas.h"
#include "core/Geometry.h"
#include "core/Image.h"
#include "core/Ref.h"
#include "scene/CoveredArea.h"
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
  // The geometry alone lives apart, so that the skeleton runtime needs no scene to use it.
  using Area = CoveredArea;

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
