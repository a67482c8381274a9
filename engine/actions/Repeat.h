#pragma once

#include "scene/Action.h"

namespace engine {

// Runs an action `times` times in a row (times, not times + 1); each round starts it afresh.
class Repeat : public ActionInterval {
 public:
  static RefPtr<Repeat> create(RefPtr<FiniteTimeAction> action, unsigned times);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  RefPtr<Action> clone() const override;
  RefPtr<Action> reverse() const override;

 private:
  Repeat() = default;

  RefPtr<FiniteTimeAction> inner_;
  unsigned times_ = 1;
  unsigned completed_ = 0;
  bool innerRunning_ = false;
};

}  // namespace engine
