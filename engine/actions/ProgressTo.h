#pragma once

#include "scene/Action.h"

namespace engine {

// Moves a ProgressTimer's percentage from its value at the start to `percentage` over the
// duration. On any other target it is a programming error and does nothing.
class ProgressTo : public ActionInterval {
 public:
  static RefPtr<ProgressTo> create(float seconds, float percentage);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  RefPtr<Action> clone() const override;

 private:
  ProgressTo() = default;
  float to_ = 0.0f;
  float from_ = 0.0f;
};

}  // namespace engine
