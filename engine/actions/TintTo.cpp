/*
 * Blends a node's colour channel by channel from the colour read at start to a fixed end.
 */
#include "actions/TintTo.h"

#include <cstdint>

#include "scene/Node.h"

namespace engine {

namespace {
// Drops the fraction: from 0 to 255 at t = 0.5 gives 127.
std::uint8_t mix(std::uint8_t from, std::uint8_t to, float t) {
  return std::uint8_t(float(from) + (float(to) - float(from)) * t);
}
}  // namespace

RefPtr<TintTo> TintTo::create(float seconds, Color3B color) {
  RefPtr<TintTo> action(new TintTo());
  action->initWithDuration(seconds);
  action->end_ = color;
  return action;
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getColor();
}

void TintTo::update(float t) {
  if (!target_) return;
  // Sets the end colour directly, since a rounding error cut off by mix could leave a channel one
  // short.
  if (t >= 1.0f) {
    target_->setColor(end_);
  } else {
    target_->setColor(
        {mix(start_.r, end_.r, t), mix(start_.g, end_.g, t), mix(start_.b, end_.b, t)});
  }
}

RefPtr<Action> TintTo::clone() const { return create(duration_, end_); }

}  // namespace engine
