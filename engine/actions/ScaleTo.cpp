/*
 * Interpolates both scale axes separately, from the scale read at start to the stored end.
 */
#include "actions/ScaleTo.h"

#include "scene/Node.h"

namespace engine {

RefPtr<ScaleTo> ScaleTo::create(float seconds, float scale) {
  return create(seconds, scale, scale);
}

RefPtr<ScaleTo> ScaleTo::create(float seconds, float scaleX, float scaleY) {
  RefPtr<ScaleTo> action(new ScaleTo());
  action->initWithDuration(seconds, scaleX, scaleY);
  return action;
}

// Also used by ScaleBy, which passes 1 here and replaces the ends at each start.
bool ScaleTo::initWithDuration(float seconds, float scaleX, float scaleY) {
  endX_ = scaleX;
  endY_ = scaleY;
  return ActionInterval::initWithDuration(seconds);
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
  // Relies on the ends being final by now. From 1 to 3 the delta is 2, so t = 0.25 gives a scale
  // of 1.5.
  deltaX_ = endX_ - startX_;
  deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
  if (!target_) return;
  // The end value is set exactly so that chains of scale-to meet their targets.
  if (t >= 1.0f) {
    target_->setScale(endX_, endY_);
  } else {
    target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
  }
}

RefPtr<Action> ScaleTo::clone() const { return create(duration_, endX_, endY_); }

}  // namespace engine
