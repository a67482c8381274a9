/*
 * Drives a ProgressTimer's percentage linearly from the value read at start to a fixed end.
 */
#include "actions/ProgressTo.h"

#include "core/Assert.h"
#include "scene/ProgressTimer.h"

namespace engine {

RefPtr<ProgressTo> ProgressTo::create(float seconds, float percentage) {
  RefPtr<ProgressTo> action(new ProgressTo());
  action->initWithDuration(seconds);
  action->to_ = percentage;
  return action;
}

void ProgressTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  auto* timer = dynamic_cast<ProgressTimer*>(target);
  ENGINE_ASSERT(timer, "ProgressTo runs on a ProgressTimer");
  // The fallback keeps from_ defined for another node type. From 20 to 80, half progress gives 20
  // + 60 · 0.5 = 50.
  from_ = timer ? timer->getPercentage() : 0.0f;
}

void ProgressTo::update(float t) {
  if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) {
    timer->setPercentage(from_ + (to_ - from_) * t);
  }
}

RefPtr<Action> ProgressTo::clone() const { return create(duration_, to_); }

}  // namespace engine
