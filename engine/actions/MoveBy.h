#pragma once

#include "core/Geometry.h"
#include "scene/Action.h"

namespace engine {

// Moves the target by delta (design units) over the duration.
class MoveBy : public ActionInterval {
 public:
  static RefPtr<MoveBy> create(float seconds, Vec2 delta);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  RefPtr<Action> clone() const override;
  RefPtr<Action> reverse() const override;

 protected:
  MoveBy() = default;
  bool initWithDuration(float seconds, Vec2 delta);

  Vec2 delta_;
  Vec2 start_;
};

}  // namespace engine
