/*
 * Routes a touch event through three stages: filterFingers drops fingers that do not count,
 * dispatch offers each remaining touch to the targeted receivers, and the touches no one swallowed
 * go to the standard receivers as one set. The stages rely on the order in which add keeps the
 * handler list. Handlers are shared with the snapshot of a running dispatch, so their removed
 * flags still reach it after the list has changed.
 */
#include "input/TouchDispatcher.h"

#include <algorithm>
#include <tuple>

#include "core/Assert.h"

namespace engine {

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
  auto handler = std::make_shared<Handler>();
  handler->delegate = delegate;
  handler->priority = priority;
  handler->targeted = true;
  handler->swallows = swallowsTouches;
  add(std::move(handler));
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
  auto handler = std::make_shared<Handler>();
  handler->delegate = delegate;
  handler->priority = priority;
  add(std::move(handler));
}

void TouchDispatcher::add(HandlerPtr handler) {
  ENGINE_ASSERT(handler->delegate, "touch delegate is null");
  if (!handler->delegate) return;
  // One registration per receiver: registering again replaces the earlier one.
  removeDelegate(handler->delegate);
  // A fresh number on each registration puts a receiver behind those of equal priority, even one
  // that was registered before.
  handler->order = nextOrder_++;
  // Tuples compare left to right, so the kind outweighs the priority: a targeted receiver at
  // priority 5 ranks (0, 5, n) and precedes a standard one at -10, which ranks (1, -10, n).
  auto rank = [](const HandlerPtr& h) {
    return std::make_tuple(h->targeted ? 0 : 1, h->priority, h->order);
  };
  auto at =
      std::upper_bound(handlers_.begin(), handlers_.end(), handler,
                       [&](const HandlerPtr& a, const HandlerPtr& b) { return rank(a) < rank(b); });
  handlers_.insert(at, std::move(handler));
}

// The flag has to be set before the erase, which invalidates the iterator and may free the
// handler. An unknown receiver changes nothing.
void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
  for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
    if ((*it)->delegate == delegate) {
      (*it)->removed = true;
      handlers_.erase(it);
      return;
    }
  }
}

void TouchDispatcher::removeAllDelegates() {
  for (auto& handler : handlers_) handler->removed = true;
  handlers_.clear();
}

void TouchDispatcher::setPriority(TouchDelegate* delegate, int priority) {
  for (auto& handler : handlers_) {
    if (handler->delegate != delegate || handler->priority == priority) continue;
    // The copy carries the claimed touches over, so a touch in progress still reaches the receiver
    // on later events. The old handler is flagged as removed, and a running snapshot skips it.
    HandlerPtr moved = std::make_shared<Handler>(*handler);
    moved->priority = priority;
    removeDelegate(delegate);
    moved->removed = false;
    add(std::move(moved));
    // The erase and insert above invalidate the loop's iterators, so the loop must not go on.
    return;
  }
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
  return std::any_of(handlers_.begin(), handlers_.end(),
                     [&](const HandlerPtr& h) { return h->delegate == delegate; });
}

void TouchDispatcher::touches(Phase phase, const TouchSet& touches) {
  // Filtering comes before the check for delivery being off, so that the first finger is still
  // tracked and released meanwhile.
  const TouchSet delivered = filterFingers(phase, touches);
  if (delivered.empty()) return;
  if (!dispatchEvents_) {
    // Forget claims of touches that end while nothing is handed out.
    if (phase == Phase::Ended || phase == Phase::Cancelled) {
      for (auto& handler : handlers_) {
        for (Touch* touch : delivered) handler->claimed.erase(touch);
      }
    }
    return;
  }
  dispatch(phase, delivered);
}

TouchSet TouchDispatcher::filterFingers(Phase phase, const TouchSet& touches) {
  if (multipleTouch_) {
    // The first finger may lift while every finger counts: forget it then, or single-touch
    // mode would wait for that finger for good once multi-touch is off again.
    if (firstFinger_ && (phase == Phase::Ended || phase == Phase::Cancelled)) {
      for (Touch* touch : touches) {
        if (touch && touch->getID() == *firstFinger_) firstFinger_.reset();
      }
    }
    return touches;
  }
  TouchSet kept;
  for (Touch* touch : touches) {
    if (!touch) continue;
    if (!firstFinger_ && phase == Phase::Began) firstFinger_ = touch->getID();
    // An empty optional equals no id. With finger 3 tracked, finger 5 is dropped; once 3 lifts,
    // moves of 5 are still dropped, because only a Began takes the free place.
    if (firstFinger_ != touch->getID()) continue;
    kept.push_back(touch);
    if (phase == Phase::Ended || phase == Phase::Cancelled) firstFinger_.reset();
  }
  return kept;
}

void TouchDispatcher::dispatch(Phase phase, const TouchSet& touches) {
  // Snapshot: receivers added now wait for the next event; removed ones are flagged.
  const std::vector<HandlerPtr> handlers = handlers_;
  TouchSet remaining;
  for (Touch* touch : touches) {
    if (!dispatchTargeted(phaseNow(phase), touch, handlers)) remaining.push_back(touch);
  }
  if (!remaining.empty()) dispatchStandard(phaseNow(phase), remaining, handlers);
}

TouchDispatcher::Phase TouchDispatcher::phaseNow(Phase phase) const {
  // Only Ended is ever changed. The test of leaving_ comes before its call because calling an
  // empty std::function throws.
  return phase == Phase::Ended && leaving_ && leaving_() ? Phase::Cancelled : phase;
}

bool TouchDispatcher::dispatchTargeted(Phase phase, Touch* touch,
                                       const std::vector<HandlerPtr>& handlers) {
  for (const HandlerPtr& handler : handlers) {
    // Targeted handlers sort first, so the first standard one ends the search.
    if (!handler->targeted) break;
    if (handler->removed) continue;
    bool claimed = false;
    if (phase == Phase::Began) {
      claimed = handler->delegate->touchBegan(touch);
      // A receiver that removed itself inside touchBegan gets no claim recorded, but its true
      // result still counts for swallowing below.
      if (claimed && !handler->removed) handler->claimed.insert(touch);
    } else if (handler->claimed.count(touch)) {
      claimed = true;
      // The claim goes before the callback, so a setPriority call made there copies a set without
      // the finished touch. A pointer left behind would make a later touch at the same address
      // look claimed.
      if (phase == Phase::Ended || phase == Phase::Cancelled) handler->claimed.erase(touch);
      switch (phase) {
        case Phase::Moved:
          handler->delegate->touchMoved(touch);
          break;
        case Phase::Ended:
          handler->delegate->touchEnded(touch);
          break;
        case Phase::Cancelled:
          handler->delegate->touchCancelled(touch);
          break;
        case Phase::Began:
          break;
      }
    }
    // Without swallowing, the touch goes on to later targeted receivers, which may claim it too,
    // and then to the standard ones.
    if (claimed && handler->swallows) return true;
  }
  return false;
}

void TouchDispatcher::dispatchStandard(Phase phase, const TouchSet& touches,
                                       const std::vector<HandlerPtr>& handlers) {
  for (const HandlerPtr& handler : handlers) {
    // Standard receivers hold no claims, so one registered in mid-touch gets moves and an end
    // without a beginning.
    if (handler->targeted || handler->removed) continue;
    switch (phase) {
      case Phase::Began:
        handler->delegate->touchesBegan(touches);
        break;
      case Phase::Moved:
        handler->delegate->touchesMoved(touches);
        break;
      case Phase::Ended:
        handler->delegate->touchesEnded(touches);
        break;
      case Phase::Cancelled:
        handler->delegate->touchesCancelled(touches);
        break;
    }
  }
}

}  // namespace engine
