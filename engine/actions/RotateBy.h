#pragma once

#include "scene/Action.h"

namespace engine {

// Turns the target by an angle (degrees, positive clockwise) over the duration.
class RotateBy : public ActionInterval {
 public:
  static RefPtr<RotateBy> create(float seconds, float degrees);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  RefPtr<Action> clone() const override;
  RefPtr<Action> reverse() const override;

 private:
  RotateBy() = default;
  float angle_ = 0.0f;
  float start_ = 0.0f;
};

}  // namespace engine
