#include "actions/CallFunc.h"

namespace engine {

RefPtr<CallFunc> CallFunc::create(std::function<void()> function) {
  RefPtr<CallFunc> action(new CallFunc());
  action->function_ = std::move(function);
  return action;
}

void CallFunc::startWithTarget(Node* target) {
  ActionInstant::startWithTarget(target);
  called_ = false;
}

void CallFunc::update(float t) {
  (void)t;
  if (called_ || !function_) return;
  called_ = true;
  // Keep the function alive while it runs: it may stop this very action.
  std::function<void()> function = function_;
  function();
}

RefPtr<Action> CallFunc::clone() const { return create(function_); }

}  // namespace engine
