/*
 * Eases an interval action by sending its progress through a curve. The base class does the work;
 * the named eases below add only a static create that picks the curve.
 */
#pragma once

#include "actions/Easing.h"
#include "scene/Action.h"

namespace engine {

// Plays an interval action along an easing curve.
class ActionEase : public ActionInterval {
 public:
  static RefPtr<ActionEase> create(RefPtr<ActionInterval> action, easing::Curve curve);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  RefPtr<Action> clone() const override;
  RefPtr<Action> reverse() const override;

  ActionInterval* getInnerAction() const { return inner_.get(); }

 protected:
  ActionEase() = default;
  bool initWithAction(RefPtr<ActionInterval> action, easing::Curve curve);

 private:
  // Not null once create() has returned.
  RefPtr<ActionInterval> inner_;
  easing::Curve curve_ = easing::kLinear;
  // True between startWithTarget() and stop(), so the inner action is stopped once per start.
  bool innerRunning_ = false;
};

// The named eases the screens use; each is an ActionEase with its curve.
class EaseBounceOut : public ActionEase {
 public:
  // The object made is a plain ActionEase, so a dynamic_cast to EaseBounceOut would fail.
  static RefPtr<ActionEase> create(RefPtr<ActionInterval> action) {
    return ActionEase::create(std::move(action), easing::kBounceOut);
  }
};

// The curve dips below 0 first, so the target backs off before moving forward.
class EaseBackIn : public ActionEase {
 public:
  static RefPtr<ActionEase> create(RefPtr<ActionInterval> action) {
    return ActionEase::create(std::move(action), easing::kBackIn);
  }
};

// The curve runs past 1, then settles back onto it.
class EaseBackOut : public ActionEase {
 public:
  static RefPtr<ActionEase> create(RefPtr<ActionInterval> action) {
    return ActionEase::create(std::move(action), easing::kBackOut);
  }
};

// The curve dips below 0 early and passes 1 late.
class EaseBackInOut : public ActionEase {
 public:
  static RefPtr<ActionEase> create(RefPtr<ActionInterval> action) {
    return ActionEase::create(std::move(action), easing::kBackInOut);
  }
};

}  // namespace engine
