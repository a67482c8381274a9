/*
 * Turns a node to an angle, choosing the direction once at start.
 */
#include "actions/RotateTo.h"

#include <cmath>

#include "scene/Node.h"

namespace engine {

RefPtr<RotateTo> RotateTo::create(float seconds, float degrees) {
  RefPtr<RotateTo> action(new RotateTo());
  action->initWithDuration(seconds);
  action->end_ = degrees;
  return action;
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = std::fmod(target->getRotation(), 360.0f);
  diff_ = end_ - start_;
  // From 350° to 10° the difference is −340°, corrected to +20°, so the turn runs from 350° to
  // 370°.
  if (diff_ > 180.0f) diff_ -= 360.0f;
  if (diff_ < -180.0f) diff_ += 360.0f;
}

void RotateTo::update(float t) {
  if (target_) target_->setRotation(start_ + diff_ * t);
}

RefPtr<Action> RotateTo::clone() const { return create(duration_, end_); }

}  // namespace engine
