/*
 * Maps one progress value onto several rounds of an inner action, closing finished rounds and
 * starting the next within the same update. Calls into the inner action may stop this one, so
 * target_ is checked after them.
 */
#include "actions/Repeat.h"

#include "actions/DelayTime.h"
#include "core/Assert.h"

namespace engine {

RefPtr<Repeat> Repeat::create(RefPtr<FiniteTimeAction> action, unsigned times) {
  ENGINE_ASSERT(action, "repeat needs an action");
  if (!action) action = DelayTime::create(0.0f);
  RefPtr<Repeat> repeat(new Repeat());
  repeat->initWithDuration(action->getDuration() * float(times));
  repeat->inner_ = std::move(action);
  repeat->times_ = times;
  return repeat;
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  completed_ = 0;
  innerRunning_ = times_ > 0;
  if (innerRunning_) inner_->startWithTarget(target);
}

void Repeat::stop() {
  if (innerRunning_) {
    innerRunning_ = false;
    inner_->stop();
  }
  ActionInterval::stop();
}

void Repeat::update(float t) {
  if (!target_) return;
  const double rounds = double(t) * double(times_);
  // Progress 1 closes all remaining rounds; the tolerance closes a round that rounding left just
  // short. With 3 rounds, t = 0.5 gives 1.5: one round closes and the next gets 0.5.
  while (completed_ < times_ && (t >= 1.0f || rounds >= double(completed_) + 1.0 - 1e-5)) {
    inner_->update(1.0f);
    if (!target_) return;
    // Cleared before the call so that a nested stop() does not stop the inner action twice.
    innerRunning_ = false;
    inner_->stop();
    if (!target_) return;
    ++completed_;
    if (completed_ < times_) {
      innerRunning_ = true;
      inner_->startWithTarget(target_);
      if (!target_) return;
    }
  }
  if (completed_ < times_) inner_->update(float(rounds - double(completed_)));
}

RefPtr<Action> Repeat::clone() const {
  return create(RefPtr<FiniteTimeAction>(dynamic_cast<FiniteTimeAction*>(inner_->clone().get())),
                times_);
}

RefPtr<Action> Repeat::reverse() const {
  return create(RefPtr<FiniteTimeAction>(dynamic_cast<FiniteTimeAction*>(inner_->reverse().get())),
                times_);
}

}  // namespace engine
