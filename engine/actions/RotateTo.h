#pragma once

#include "scene/Action.h"

namespace engine {

// Turns the target to an angle (degrees clockwise). The start angle is first reduced into
// (−360, 360) and the turn then taken the short way (at most one correction by 360°), so a
// rotate-to 720° from 0° makes one full turn and ends at 360°.
class RotateTo : public ActionInterval {
 public:
  static RefPtr<RotateTo> create(float seconds, float degrees);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  RefPtr<Action> clone() const override;

 private:
  RotateTo() = default;
  float end_ = 0.0f;
  float start_ = 0.0f;
  float diff_ = 0.0f;
};

}  // namespace engine
