#pragma once

#include "core/Geometry.h"
#include "scene/Action.h"

namespace engine {

// Puts the target at a position (parent space) at once.
class Place : public ActionInstant {
 public:
  static RefPtr<Place> create(Vec2 position);

  void update(float t) override;
  RefPtr<Action> clone() const override;

 private:
  Place() = default;
  Vec2 position_;
};

}  // namespace engine
