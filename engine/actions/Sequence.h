#pragma once

#include "actions/ActionList.h"
#include "scene/Action.h"

namespace engine {

// Runs actions one after the other. A list is built as nested pairs; when a step crosses from
// one action to the next, the first ends (update(1), stop) and the next starts in the same step.
class Sequence : public ActionInterval {
 public:
  static RefPtr<Sequence> create(ActionList actions);
  template <class... A>
  static RefPtr<Sequence> create(const RefPtr<A>&... actions) {
    return create(actionList(actions...));
  }
  static RefPtr<Sequence> createWithTwoActions(RefPtr<FiniteTimeAction> first,
                                               RefPtr<FiniteTimeAction> second);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  RefPtr<Action> clone() const override;
  RefPtr<Action> reverse() const override;

 private:
  Sequence() = default;

  RefPtr<FiniteTimeAction> actions_[2];
  float split_ = 0.0f;  // fraction of the duration taken by the first action
  int running_ = -1;    // index of the started, not yet stopped action; -1 before, 2 after
};

}  // namespace engine
