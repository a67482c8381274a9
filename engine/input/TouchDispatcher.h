#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "input/Touch.h"

namespace engine {

// Hands touches to receivers. Single-touch (targeted) receivers come first, then all-touches
// (standard) receivers; within each kind lower priority numbers first, equal priorities in the
// order of registration. A targeted receiver claims a touch by returning true from touchBegan and
// then gets its moves and end; a claimed touch of a swallowing receiver goes to no one after it.
// Receivers may be added or removed while a touch is being handed out: a new receiver gets the
// next event, a removed one gets nothing more.
class TouchDispatcher {
 public:
  enum class Phase { Began, Moved, Ended, Cancelled };

  TouchDispatcher() = default;
  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;

  void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
  void addStandardDelegate(TouchDelegate* delegate, int priority);
  void removeDelegate(TouchDelegate* delegate);
  void removeAllDelegates();
  void setPriority(TouchDelegate* delegate, int priority);
  bool isRegistered(const TouchDelegate* delegate) const;
  std::size_t delegateCount() const { return handlers_.size(); }

  // While off, touches are still tracked but handed to no one (during a scene transition).
  void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
  bool isDispatchEvents() const { return dispatchEvents_; }

  // Off by default: only the first finger down is handed out; other fingers are ignored until
  // it lifts.
  void setMultipleTouchEnabled(bool enabled) { multipleTouch_ = enabled; }
  bool isMultipleTouchEnabled() const { return multipleTouch_; }

  // One event for a set of touches (all in the same phase).
  void touches(Phase phase, const TouchSet& touches);
  // Asked before each touch of an end is handed out: while it holds, the end goes out as a
  // cancel, so that once one lifted finger has sent the screen away, the other fingers lifted
  // in the same event fire nothing more (the director asks whether a scene change is pending).
  void setEndsCancelledWhile(std::function<bool()> leaving) { leaving_ = std::move(leaving); }

 private:
  struct Handler {
    TouchDelegate* delegate = nullptr;
    int priority = 0;
    bool targeted = false;
    bool swallows = false;
    bool removed = false;
    unsigned order = 0;
    std::set<const Touch*> claimed;
  };
  using HandlerPtr = std::shared_ptr<Handler>;

  void add(HandlerPtr handler);
  TouchSet filterFingers(Phase phase, const TouchSet& touches);
  void dispatch(Phase phase, const TouchSet& touches);
  // Returns true when a targeted receiver swallowed the touch.
  bool dispatchTargeted(Phase phase, Touch* touch, const std::vector<HandlerPtr>& handlers);
  void dispatchStandard(Phase phase, const TouchSet& touches,
                        const std::vector<HandlerPtr>& handlers);

  std::vector<HandlerPtr> handlers_;  // targeted first, then by priority and order
  unsigned nextOrder_ = 0;
  Phase phaseNow(Phase phase) const;

  std::function<bool()> leaving_;
  bool dispatchEvents_ = true;
  bool multipleTouch_ = false;
  std::optional<int> firstFinger_;
};

}  // namespace engine
