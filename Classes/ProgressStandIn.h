/*
 * Moves a stored percentage from one value to another over time. ProgressFromTo, run on a
 * ProgressTimer, turns each time fraction into a value between its two ends and hands it to
 * setPercentage, which clamps it to 0 to 100. The type, midpoint and bar rate are plain settings
 * that play no part in that path.
 */
#pragma once

// TODO(render): stand-in for the engine's progress indicator until engine/render lands in this
// branch; it keeps the percentage and draws nothing. Included only when the real one is absent.

#include <algorithm>

#include "actions/Action.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
 public:
  enum class Type { Radial, Bar };
  static RefPtr<ProgressTimer> create(const RefPtr<Sprite>& sprite) {
    // The sprite lends only its size here and the timer keeps no reference to it.
    if (!sprite) return nullptr;
    RefPtr<ProgressTimer> timer(new ProgressTimer);
    timer->setAnchorPoint({0.5f, 0.5f});
    timer->setContentSize(sprite->getContentSize());
    return timer;
  }
  void setType(Type type) { type_ = type; }
  Type getType() const { return type_; }
  void setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.0f, 100.0f); }
  float getPercentage() const { return percentage_; }
  void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
  Vec2 getMidpoint() const { return midpoint_; }
  void setBarChangeRate(Vec2 rate) { rate_ = rate; }
  Vec2 getBarChangeRate() const { return rate_; }
  std::string className() const override { return "ProgressTimer"; }

 private:
  ProgressTimer() = default;
  Type type_ = Type::Radial;
  float percentage_ = 0.0f;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 rate_{1.0f, 1.0f};
};

class ProgressFromTo : public ActionInterval {
 public:
  static RefPtr<ProgressFromTo> create(float seconds, float from, float to) {
    RefPtr<ProgressFromTo> action(new ProgressFromTo);
    action->initWithDuration(seconds);
    action->from_ = from;
    action->to_ = to;
    return action;
  }
  void update(float t) override {
    // On another kind of node the action runs out its time and changes nothing. From 20 to 80, t =
    // 0.25 gives 20 + 60 * 0.25 = 35.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_))
      timer->setPercentage(from_ + (to_ - from_) * t);
  }
  RefPtr<Action> clone() const override { return create(duration_, from_, to_); }

 private:
  ProgressFromTo() = default;
  float from_ = 0.0f;
  float to_ = 0.0f;
};

}  // namespace engine
