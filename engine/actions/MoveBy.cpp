/*
 * Slides a node along a straight line, computing each position from the one captured at start, so
 * rounding errors do not build up.
 */
#include "actions/MoveBy.h"

#include "scene/Node.h"

namespace engine {

RefPtr<MoveBy> MoveBy::create(float seconds, Vec2 delta) {
  RefPtr<MoveBy> action(new MoveBy());
  action->initWithDuration(seconds, delta);
  return action;
}

bool MoveBy::initWithDuration(float seconds, Vec2 delta) {
  delta_ = delta;
  return ActionInterval::initWithDuration(seconds);
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void MoveBy::update(float t) {
  if (target_) target_->setPosition(start_ + delta_ * t);
}

RefPtr<Action> MoveBy::clone() const { return create(duration_, delta_); }

// Negates the offset only; the way back begins wherever the target stands at start.
RefPtr<Action> MoveBy::reverse() const { return create(duration_, -delta_); }

}  // namespace engine
