/*
 * Turns a factor into an absolute end scale at start and leaves the interpolation to ScaleTo.
 */
#include "actions/ScaleBy.h"

#include "scene/Node.h"

namespace engine {

RefPtr<ScaleBy> ScaleBy::create(float seconds, float factor) {
  return create(seconds, factor, factor);
}

RefPtr<ScaleBy> ScaleBy::create(float seconds, float factorX, float factorY) {
  RefPtr<ScaleBy> action(new ScaleBy());
  action->initWithDuration(seconds, 1.0f, 1.0f);
  action->factorX_ = factorX;
  action->factorY_ = factorY;
  return action;
}

void ScaleBy::startWithTarget(Node* target) {
  // Needed before the base call, which derives its deltas from these ends.
  endX_ = target->getScaleX() * factorX_;
  endY_ = target->getScaleY() * factorY_;
  ScaleTo::startWithTarget(target);
}

RefPtr<Action> ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }

RefPtr<Action> ScaleBy::reverse() const {
  // The reciprocal undoes the factor: 4 becomes 0.25. Zero has no reciprocal, so it stays 0.
  const float rx = factorX_ != 0.0f ? 1.0f / factorX_ : 0.0f;
  const float ry = factorY_ != 0.0f ? 1.0f / factorY_ : 0.0f;
  return create(duration_, rx, ry);
}

}  // namespace engine
