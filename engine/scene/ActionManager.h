#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/Ref.h"
#include "scene/Action.h"

namespace engine {

class Node;

// Runs every action of every node, one list per target in the order the targets first got an
// action. Actions and targets may be added or removed while update() runs: an action added during
// a frame first steps on the next frame, a removed one is skipped. Targets are plain pointers; a
// node removes its actions when it is cleaned up or destroyed.
class ActionManager {
 public:
  ActionManager() = default;
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts action on target (startWithTarget runs now); paused targets hold their actions.
  void addAction(Action* action, Node* target, bool paused);
  // Each removal runs the action's stop().
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  Action* getActionByTag(int tag, const Node* target) const;
  int numberOfRunningActionsInTarget(const Node* target) const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  // Steps every action of every unpaused target by dt seconds; finished actions are stopped and
  // removed.
  void update(float dt);

  std::size_t targetCount() const { return index_.size(); }
  // Actions held for targets that are not in the running scene (removed, cleaned up or never
  // added). Once a scene has changed and settled, any such action is left behind by a screen:
  // tests check this is zero.
  std::size_t actionsOnStoppedTargets() const;

 private:
  struct Entry {
    RefPtr<Action> action;  // null once removed (kept until the list is compacted)
    std::uint64_t frame = 0;
  };
  struct Element {
    Node* target = nullptr;
    std::vector<Entry> actions;
    bool paused = false;
    bool alive = true;
  };

  Element* find(const Node* target) const;
  void updateElement(Element& element, float dt);
  void detach(Element& element);
  void compact();

  std::vector<std::unique_ptr<Element>> elements_;
  std::unordered_map<const Node*, Element*> index_;
  std::uint64_t frame_ = 0;
  bool updating_ = false;
  bool needsCompaction_ = false;
};

}  // namespace engine
