/*
 * Retags a node from within an action sequence: the zero-length action does its work in
 * startWithTarget(), and clone() builds a new action from the same tag.
 */
#include "TagChangeAction.h"

#include "scene/Node.h"

engine::RefPtr<TagChangeAction> TagChangeAction::create(unsigned newTag) {
  engine::RefPtr<TagChangeAction> action(new TagChangeAction());
  if (!action->init(newTag)) return nullptr;
  return action;
}

bool TagChangeAction::init(unsigned newTag) {
  if (!initWithDuration(0.0f)) return false;
  newTag_ = newTag;
  return true;
}

void TagChangeAction::startWithTarget(engine::Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) target->setTag(static_cast<int>(newTag_));
}

engine::RefPtr<engine::Action> TagChangeAction::clone() const { return create(newTag_); }
