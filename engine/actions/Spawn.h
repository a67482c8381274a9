#pragma once

#include "actions/ActionList.h"
#include "scene/Action.h"

namespace engine {

// Runs actions at the same time; lasts as long as the longest (shorter ones are padded with a
// delay so that each ends on its own time).
class Spawn : public ActionInterval {
 public:
  static RefPtr<Spawn> create(ActionList actions);
  template <class... A>
  static RefPtr<Spawn> create(const RefPtr<A>&... actions) {
    return create(actionList(actions...));
  }
  static RefPtr<Spawn> createWithTwoActions(RefPtr<FiniteTimeAction> first,
                                            RefPtr<FiniteTimeAction> second);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  RefPtr<Action> clone() const override;
  RefPtr<Action> reverse() const override;

 private:
  Spawn() = default;

  RefPtr<FiniteTimeAction> actions_[2];
  bool running_ = false;
};

}  // namespace engine
