/*
 * Blends opacity from the target's value at the start to a fixed end value.
 */
#include "actions/FadeTo.h"

#include "scene/Node.h"

namespace engine {

RefPtr<FadeTo> FadeTo::create(float seconds, std::uint8_t opacity) {
  RefPtr<FadeTo> action(new FadeTo());
  action->initWithDuration(seconds);
  action->end_ = opacity;
  return action;
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Read on each start, so a reused action fades from the current opacity.
  start_ = target->getOpacity();
}

void FadeTo::update(float t) {
  if (!target_) return;
  const float value = float(start_) + (float(end_) - float(start_)) * t;
  // The end is set directly, so rounding cannot leave it one short.
  target_->setOpacity(t >= 1.0f ? end_ : std::uint8_t(value));
}

RefPtr<Action> FadeTo::clone() const { return create(duration_, end_); }

}  // namespace engine
