#pragma once

#include "scene/Action.h"

namespace engine {

// Runs an interval action again and again until stopped; the time left over at the end of a
// round goes into the next one, so rounds do not drift.
class RepeatForever : public ActionInterval {
 public:
  static RefPtr<RepeatForever> create(RefPtr<ActionInterval> action);

  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override { return false; }
  void step(float dt) override;
  RefPtr<Action> clone() const override;
  RefPtr<Action> reverse() const override;

 private:
  RepeatForever() = default;

  RefPtr<ActionInterval> inner_;
  bool innerRunning_ = false;
};

}  // namespace engine
