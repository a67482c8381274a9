/*
 * Drives a ProgressTimer's percentage linearly between two fixed ends, so the timer's own value at
 * the start plays no part.
 */
#include "actions/ProgressFromTo.h"

#include "core/Assert.h"
#include "scene/ProgressTimer.h"

namespace engine {

RefPtr<ProgressFromTo> ProgressFromTo::create(float seconds, float from, float to) {
  RefPtr<ProgressFromTo> action(new ProgressFromTo());
  action->initWithDuration(seconds);
  action->from_ = from;
  action->to_ = to;
  return action;
}

void ProgressFromTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  ENGINE_ASSERT(dynamic_cast<ProgressTimer*>(target), "ProgressFromTo runs on a ProgressTimer");
}

void ProgressFromTo::update(float t) {
  // The cast gives null both for a null target and for another node type, so one test covers both.
  if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) {
    timer->setPercentage(from_ + (to_ - from_) * t);
  }
}

RefPtr<Action> ProgressFromTo::clone() const { return create(duration_, from_, to_); }

RefPtr<Action> ProgressFromTo::reverse() const { return create(duration_, to_, from_); }

}  // namespace engine
