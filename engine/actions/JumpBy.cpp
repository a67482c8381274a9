#include "actions/JumpBy.h"

#include <cmath>

#include "scene/Node.h"

namespace engine {

RefPtr<JumpBy> JumpBy::create(float seconds, Vec2 delta, float height, int jumps) {
  RefPtr<JumpBy> action(new JumpBy());
  action->initWithDuration(seconds);
  action->delta_ = delta;
  action->height_ = height;
  action->jumps_ = jumps;
  return action;
}

void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void JumpBy::update(float t) {
  if (!target_) return;
  // Each hop is a parabola over its share of the time: 4·h·f·(1 − f) with f the hop's fraction.
  const float hop = std::fmod(t * float(jumps_), 1.0f);
  const float lift = t >= 1.0f ? 0.0f : height_ * 4.0f * hop * (1.0f - hop);
  target_->setPosition(start_ + Vec2(delta_.x * t, delta_.y * t + lift));
}

RefPtr<Action> JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }

RefPtr<Action> JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

}  // namespace engine
