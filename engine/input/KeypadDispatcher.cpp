/*
 * Delivers back and menu key presses to registered receivers. Both dispatch methods go through
 * deliver, which walks a copy of the entry list; removal flags an entry before erasing it, so a
 * delivery already running sees the flag in its copy. Receivers are held as raw pointers, not
 * owned, so each must be removed before it is destroyed.
 */
#include "input/KeypadDispatcher.h"

#include <algorithm>

#include "core/Assert.h"

namespace engine {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
  ENGINE_ASSERT(delegate, "keypad delegate is null");
  if (!delegate || isRegistered(delegate)) return;
  auto entry = std::make_shared<Entry>();
  entry->delegate = delegate;
  entries_.push_back(std::move(entry));
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if ((*it)->delegate == delegate) {
      (*it)->removed = true;
      entries_.erase(it);
      return;
    }
  }
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& e) { return e->delegate == delegate; });
}

template <class F>
void KeypadDispatcher::deliver(F call) {
  // The copied pointers keep entries alive and the loop's iterators valid when a callback changes
  // entries_.
  const std::vector<std::shared_ptr<Entry>> entries = entries_;
  for (const auto& entry : entries) {
    if (!entry->removed) call(entry->delegate);
  }
}

void KeypadDispatcher::dispatchBackClicked() {
  deliver([](KeypadDelegate* d) { d->keyBackClicked(); });
}

void KeypadDispatcher::dispatchMenuClicked() {
  deliver([](KeypadDelegate* d) { d->keyMenuClicked(); });
}

}  // namespace engine
