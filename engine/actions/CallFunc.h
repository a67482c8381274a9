#pragma once

#include <functional>

#include "scene/Action.h"

namespace engine {

// Calls a function once when reached, e.g. a lambda calling a member operation of a layer.
class CallFunc : public ActionInstant {
 public:
  static RefPtr<CallFunc> create(std::function<void()> function);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  RefPtr<Action> clone() const override;

 private:
  CallFunc() = default;
  std::function<void()> function_;
  bool called_ = false;  // once per start, however often a container updates it with t = 1
};

}  // namespace engine
