#pragma once

#include "scene/Action.h"

namespace engine {

// Moves a ProgressTimer's percentage from `from` to `to` over the duration. On any other target
// it is a programming error and does nothing.
class ProgressFromTo : public ActionInterval {
 public:
  static RefPtr<ProgressFromTo> create(float seconds, float from, float to);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  RefPtr<Action> clone() const override;
  RefPtr<Action> reverse() const override;

 private:
  ProgressFromTo() = default;
  float from_ = 0.0f;
  float to_ = 0.0f;
};

}  // namespace engine
