#pragma once

#include "core/Ref.h"

namespace engine {

class Node;

// Base of every action. Lifecycle: startWithTarget → step(dt) each frame → stop. stop() runs
// whenever the action ends: finished, stopped, or removed with its node.
class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  virtual void startWithTarget(Node* target) { target_ = target; }
  virtual void stop() { target_ = nullptr; }
  virtual bool isDone() const { return true; }
  // Advances by dt seconds.
  virtual void step(float dt) = 0;
  // t in [0, 1] for interval actions.
  virtual void update(float t) { (void)t; }
  virtual RefPtr<Action> clone() const = 0;
  virtual RefPtr<Action> reverse() const { return clone(); }

  Node* getTarget() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Action() = default;
  Node* target_ = nullptr;

 private:
  int tag_ = kInvalidTag;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float seconds) { duration_ = seconds; }

 protected:
  float duration_ = 0.0f;
};

// Runs over its duration, calling update(t) with t from 0 to 1 (a zero duration completes on its
// first step with update(1)).
class ActionInterval : public FiniteTimeAction {
 public:
  bool initWithDuration(float seconds);
  void startWithTarget(Node* target) override;
  bool isDone() const override;
  void step(float dt) override;
  float getElapsed() const { return elapsed_; }
  // Elapsed seconds in full precision.
  double elapsedTime() const { return time_; }

  // Slack for "has the time come": a 1 s action stepped in 1/60 s frames ends on frame 60.
  static constexpr double kTimeEpsilon = 1e-6;

 protected:
  float elapsed_ = 0.0f;
  bool firstTick_ = true;
  double time_ = 0.0;  // elapsed seconds, kept in double so long runs do not drift
};

// Completes on its first step.
class ActionInstant : public FiniteTimeAction {
 public:
  bool isDone() const override { return true; }
  void step(float dt) override;
};

}  // namespace engine
