/*
 * Keeps one flat list of observers and runs the callbacks whose name matches a post, in the order
 * they were added. Each registration takes a fresh id, so adding the same owner and name twice
 * gives two calls per post and two entries to remove.
 */
#include "platform/NotificationCenter.h"

#include <algorithm>

namespace engine {

void NotificationCenter::addObserver(const void* owner, const std::string& name,
                                     Callback callback) {
  // Calling an empty std::function throws, so one is not stored.
  if (!callback) return;
  observers_.push_back({nextId_++, owner, name, std::move(callback)});
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
  std::erase_if(observers_, [&](const Observer& o) { return o.owner == owner && o.name == name; });
}

void NotificationCenter::removeAllObservers(const void* owner) {
  std::erase_if(observers_, [&](const Observer& o) { return o.owner == owner; });
}

void NotificationCenter::postNotification(const std::string& name) {
  // A callback may add or remove observers (even itself), so walk a copy and re-check each.
  std::vector<Observer> snapshot;
  for (const Observer& o : observers_) {
    if (o.name == name) snapshot.push_back(o);
  }
  for (const Observer& o : snapshot) {
    // Checked by id: an observer removed and added again during the post has a new id and waits
    // for the next one.
    if (isRegistered(o.id)) o.callback();
  }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
  return static_cast<std::size_t>(std::count_if(observers_.begin(), observers_.end(),
                                                [&](const Observer& o) { return o.name == name; }));
}

bool NotificationCenter::isRegistered(std::uint64_t id) const {
  return std::any_of(observers_.begin(), observers_.end(),
                     [id](const Observer& o) { return o.id == id; });
}

}  // namespace engine
