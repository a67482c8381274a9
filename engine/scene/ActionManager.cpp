/*
 * Keeps one action list per target, found through index_ and stepped in the order of elements_.
 * Removal has two stages: an entry is nulled or a list marked dead at once, and compact() erases
 * the leftovers, after the loops when update() is running. That keeps positions and Element
 * references valid while step() and stop() call back into the manager. A frame number on each
 * entry holds new actions back until the next update().
 */
#include "scene/ActionManager.h"

#include <algorithm>

#include "core/Assert.h"
#include "scene/Action.h"

namespace engine {

ActionManager::~ActionManager() = default;

ActionManager::Element* ActionManager::find(const Node* target) const {
  auto it = index_.find(target);
  return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  ENGINE_ASSERT(action && target, "addAction needs an action and a target");
  if (!action || !target) return;
  Element* element = find(target);
  if (!element) {
    elements_.push_back(std::make_unique<Element>());
    element = elements_.back().get();
    element->target = target;
    // Only a new list takes the caller's paused; an existing one keeps its own state.
    element->paused = paused;
    index_[target] = element;
  }
  RefPtr<Action> keep(action);
  // Listed before it starts, so startWithTarget() already finds it here; keep holds it should that
  // call remove it.
  element->actions.push_back({keep, frame_});
  action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  // Action::stop() clears the target, so removing an action already stopped finds no list.
  Element* element = find(action->getTarget());
  if (!element) return;
  for (Entry& entry : element->actions) {
    if (entry.action.get() != action) continue;
    RefPtr<Action> keep = std::move(entry.action);
    entry.action = nullptr;
    needsCompaction_ = true;
    keep->stop();
    break;
  }
  if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Element* element = find(target);
  if (!element) return;
  std::vector<Entry> actions = std::move(element->actions);
  element->actions.clear();
  detach(*element);
  // stop() may start new actions on the same target; they go to a fresh list.
  for (Entry& entry : actions) {
    if (entry.action) entry.action->stop();
  }
  if (!updating_) compact();
}

// index_ forgets the target at once, so a later addAction() builds a new list; the Element itself
// stays until compact(), because update() may still hold a reference to it.
void ActionManager::detach(Element& element) {
  element.alive = false;
  index_.erase(element.target);
  needsCompaction_ = true;
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  const Element* element = find(target);
  if (!element) return nullptr;
  for (const Entry& entry : element->actions) {
    if (entry.action && entry.action->getTag() == tag) return entry.action.get();
  }
  return nullptr;
}

int ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
  const Element* element = find(target);
  if (!element) return 0;
  return int(std::count_if(element->actions.begin(), element->actions.end(),
                           [](const Entry& e) { return e.action != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
  if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Element* element = find(target)) element->paused = false;
}

void ActionManager::update(float dt) {
  ++frame_;
  updating_ = true;
  const std::size_t count = elements_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Element& element = *elements_[i];
    if (element.alive && !element.paused) updateElement(element, dt);
  }
  updating_ = false;
  compact();
}

void ActionManager::updateElement(Element& element, float dt) {
  const std::size_t count = element.actions.size();
  for (std::size_t j = 0; j < count && element.alive && !element.paused; ++j) {
    // Index again after every step: a step may append to the list.
    if (element.actions[j].frame == frame_) continue;
    RefPtr<Action> action = element.actions[j].action;
    if (!action) continue;
    action->step(dt);
    // The step may have removed this action or the whole list; alive is tested first because a
    // detached list is already empty.
    if (!element.alive || element.actions[j].action != action) continue;
    if (action->isDone()) {
      element.actions[j].action = nullptr;
      needsCompaction_ = true;
      action->stop();
    }
  }
}

void ActionManager::compact() {
  if (!needsCompaction_) return;
  needsCompaction_ = false;
  for (auto& element : elements_) {
    auto& list = element->actions;
    list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return !e.action; }),
               list.end());
    // Dropping an emptied list forgets its pause state too.
    if (element->alive && list.empty()) detach(*element);
  }
  std::erase_if(elements_, [](const std::unique_ptr<Element>& e) { return !e->alive; });
  // detach() above raised the flag again, and the erase has just dealt with it.
  needsCompaction_ = false;
}

}  // namespace engine
