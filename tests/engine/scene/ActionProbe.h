#pragma once

#include <string>
#include <vector>

#include "scene/Action.h"

namespace engine::testing {

// An interval action that writes "start NAME" and "stop NAME" to a shared journal, standing in for
// actions whose stop has an effect (a sound cut at the end of its slot).
class ActionProbe : public ActionInterval {
 public:
  static RefPtr<ActionProbe> create(float seconds, std::string name,
                                    std::vector<std::string>* journal) {
    RefPtr<ActionProbe> probe(new ActionProbe());
    probe->initWithDuration(seconds);
    probe->name_ = std::move(name);
    probe->journal_ = journal;
    return probe;
  }
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    journal_->push_back("start " + name_);
  }
  void stop() override {
    journal_->push_back("stop " + name_);
    ActionInterval::stop();
  }
  RefPtr<Action> clone() const override { return create(duration_, name_, journal_); }

 private:
  ActionProbe() = default;
  std::string name_;
  std::vector<std::string>* journal_ = nullptr;
};

}  // namespace engine::testing
