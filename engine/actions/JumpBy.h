#pragma once

#include "core/Geometry.h"
#include "scene/Action.h"

namespace engine {

// Moves the target by delta while hopping `jumps` times, each hop `height` design units high.
class JumpBy : public ActionInterval {
 public:
  static RefPtr<JumpBy> create(float seconds, Vec2 delta, float height, int jumps);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  RefPtr<Action> clone() const override;
  RefPtr<Action> reverse() const override;

 private:
  JumpBy() = default;
  Vec2 delta_;
  float height_ = 0.0f;
  int jumps_ = 1;
  Vec2 start_;
};

}  // namespace engine
