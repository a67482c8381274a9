#pragma once

namespace engine {

// Receiver of the device keys (the back key, and the menu key where there is one).
class KeypadDelegate {
 public:
  virtual ~KeypadDelegate() = default;
  virtual void keyBackClicked() {}
  virtual void keyMenuClicked() {}
};

}  // namespace engine
