/*
 * Steps an inner interval action directly and restarts it whenever it is done, closing one round
 * per step. Inner calls may stop this action, hence the repeated target_ checks.
 */
#include "actions/RepeatForever.h"

#include <algorithm>

#include "actions/DelayTime.h"
#include "core/Assert.h"

namespace engine {

RefPtr<RepeatForever> RepeatForever::create(RefPtr<ActionInterval> action) {
  ENGINE_ASSERT(action, "repeat forever needs an action");
  if (!action) action = DelayTime::create(1.0f);
  RefPtr<RepeatForever> repeat(new RepeatForever());
  repeat->initWithDuration(action->getDuration());
  repeat->inner_ = std::move(action);
  return repeat;
}

void RepeatForever::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  innerRunning_ = true;
  inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  if (innerRunning_) {
    innerRunning_ = false;
    inner_->stop();
  }
  ActionInterval::stop();
}

void RepeatForever::step(float dt) {
  if (!target_) return;
  inner_->step(dt);
  if (!target_ || !inner_->isDone()) return;
  // Read before the restart, which begins a new round. A 1 s action at 1.1 s elapsed passes 0.1 s
  // on.
  const double leftover = inner_->elapsedTime() - double(inner_->getDuration());
  // Keeps a nested stop() from stopping the inner action a second time.
  innerRunning_ = false;
  inner_->stop();
  if (!target_) return;
  innerRunning_ = true;
  inner_->startWithTarget(target_);
  if (!target_) return;
  // Clamped so that the new round is never stepped backwards.
  inner_->step(float(std::max(leftover, 0.0)));
}

RefPtr<Action> RepeatForever::clone() const {
  return create(RefPtr<ActionInterval>(dynamic_cast<ActionInterval*>(inner_->clone().get())));
}

RefPtr<Action> RepeatForever::reverse() const {
  return create(RefPtr<ActionInterval>(dynamic_cast<ActionInterval*>(inner_->reverse().get())));
}

}  // namespace engine
