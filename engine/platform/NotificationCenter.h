#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Named notifications with no payload. Observers are identified by an owner pointer and a
// name; posting is safe while observers are added or removed by a callback.
class NotificationCenter {
 public:
  using Callback = std::function<void()>;

  void addObserver(const void* owner, const std::string& name, Callback callback);
  void removeObserver(const void* owner, const std::string& name);
  void removeAllObservers(const void* owner);
  // Calls every observer of name registered when the post starts and still registered when
  // its turn comes.
  void postNotification(const std::string& name);
  std::size_t observerCount(const std::string& name) const;

 private:
  struct Observer {
    std::uint64_t id;
    const void* owner;
    std::string name;
    Callback callback;
  };
  bool isRegistered(std::uint64_t id) const;

  std::vector<Observer> observers_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
