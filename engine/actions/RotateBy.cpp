/*
 * Turns a node by a fixed angle, adding the progressed share to the rotation captured at start.
 */
#include "actions/RotateBy.h"

#include "scene/Node.h"

namespace engine {

RefPtr<RotateBy> RotateBy::create(float seconds, float degrees) {
  RefPtr<RotateBy> action(new RotateBy());
  action->initWithDuration(seconds);
  action->angle_ = degrees;
  return action;
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}

void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + angle_ * t);
}

RefPtr<Action> RotateBy::clone() const { return create(duration_, angle_); }

// Turns back by the same angle from the rotation found at its own start.
RefPtr<Action> RotateBy::reverse() const { return create(duration_, -angle_); }

}  // namespace engine
