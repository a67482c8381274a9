#pragma once

#include "scene/Action.h"

// Sets the tag of the node that runs it, at the moment a sequence reaches it (duration 0).
class TagChangeAction : public engine::ActionInterval {
 public:
  static engine::RefPtr<TagChangeAction> create(unsigned newTag);

  bool init(unsigned newTag);
  void startWithTarget(engine::Node* target) override;
  engine::RefPtr<engine::Action> clone() const override;

  // The stored tag value (the name is historical).
  unsigned getFileName() const { return newTag_; }

 private:
  unsigned newTag_ = 0;
};
