#include "scene/Action.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float seconds) {
  duration_ = std::max(seconds, 0.0f);
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0.0f;
  time_ = 0.0;
  firstTick_ = true;
}

bool ActionInterval::isDone() const { return time_ >= double(duration_) - kTimeEpsilon; }

void ActionInterval::step(float dt) {
  // The first step counts too: an action started between frames has run dt seconds after the
  // next frame, like a timed callback.
  firstTick_ = false;
  time_ += double(std::max(dt, 0.0f));
  elapsed_ = float(time_);
  const double t = isDone() ? 1.0 : std::clamp(time_ / double(duration_), 0.0, 1.0);
  update(float(t));
}

void ActionInstant::step(float dt) {
  (void)dt;
  update(1.0f);
}

}  // namespace engine
