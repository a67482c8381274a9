/*
 * Wraps an interval action and forwards start, stop and update to it, bending the progress through
 * the curve on the way.
 */
#include "actions/ActionEase.h"

#include "actions/DelayTime.h"
#include "core/Assert.h"

namespace engine {

RefPtr<ActionEase> ActionEase::create(RefPtr<ActionInterval> action, easing::Curve curve) {
  RefPtr<ActionEase> ease(new ActionEase());
  ease->initWithAction(std::move(action), curve);
  return ease;
}

bool ActionEase::initWithAction(RefPtr<ActionInterval> action, easing::Curve curve) {
  ENGINE_ASSERT(action, "an ease needs an action");
  // If the assert lets a null action through, a zero-length delay stands in, so the calls on
  // inner_ need no null check.
  if (!action) action = DelayTime::create(0.0f);
  initWithDuration(action->getDuration());
  inner_ = std::move(action);
  curve_ = curve;
  return true;
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  innerRunning_ = true;
  inner_->startWithTarget(target);
}

void ActionEase::stop() {
  // A stop without a start, or a second stop, does not reach the inner action.
  if (innerRunning_) {
    innerRunning_ = false;
    inner_->stop();
  }
  ActionInterval::stop();
}

void ActionEase::update(float t) {
  if (!target_) return;
  // Curves meet their ends only up to rounding; the ends are exact so moves land on target.
  inner_->update(t >= 1.0f ? 1.0f : t <= 0.0f ? 0.0f : curve_.ease(t));
}

RefPtr<Action> ActionEase::clone() const {
  return create(RefPtr<ActionInterval>(dynamic_cast<ActionInterval*>(inner_->clone().get())),
                curve_);
}

// The curve pair is swapped too: a bounceOut ease reverses to a bounceIn one, so the motion
// retraces itself in time.
RefPtr<Action> ActionEase::reverse() const {
  return create(RefPtr<ActionInterval>(dynamic_cast<ActionInterval*>(inner_->reverse().get())),
                {curve_.reversed, curve_.ease});
}

}  // namespace engine
