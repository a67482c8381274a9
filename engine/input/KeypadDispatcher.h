#pragma once

#include <memory>
#include <vector>

#include "input/KeypadDelegate.h"

namespace engine {

// Hands the back key to every registered receiver, in the order of registration. Receivers may
// come and go while a key is delivered: one removed meanwhile is skipped, one added waits for
// the next key.
class KeypadDispatcher {
 public:
  KeypadDispatcher() = default;
  KeypadDispatcher(const KeypadDispatcher&) = delete;
  KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

  void addDelegate(KeypadDelegate* delegate);
  void removeDelegate(KeypadDelegate* delegate);
  bool isRegistered(const KeypadDelegate* delegate) const;
  std::size_t delegateCount() const { return entries_.size(); }

  void dispatchBackClicked();
  void dispatchMenuClicked();

 private:
  struct Entry {
    KeypadDelegate* delegate = nullptr;
    bool removed = false;
  };
  template <class F>
  void deliver(F call);

  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
