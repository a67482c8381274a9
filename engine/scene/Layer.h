#pragma once

#include "input/KeypadDelegate.h"
#include "input/Touch.h"
#include "scene/Node.h"

namespace engine {

// A full-window node that can take touches and the back key. Its origin sits at its position and
// it scales about its centre. While it is in the running scene and touch-enabled it is registered
// with the touch dispatcher (all touches at once by default, or one by one with a priority and
// optional swallowing); with the keypad enabled it gets the back key. Every switch may be
// flipped at any time, also inside the layer's own handlers.
class Layer : public Node, public TouchDelegate, public KeypadDelegate {
 public:
  enum class TouchMode { AllAtOnce, OneByOne };

  static RefPtr<Layer> create();
  ~Layer() override;

  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setTouchMode(TouchMode mode);
  TouchMode getTouchMode() const { return touchMode_; }
  // Lower numbers get touches first (single-touch receivers only).
  void setTouchPriority(int priority);
  int getTouchPriority() const { return touchPriority_; }
  // Whether a claimed touch is kept from receivers after this one (single-touch only).
  void setSwallowsTouches(bool swallows);
  bool isSwallowsTouches() const { return swallowsTouches_; }

  void setKeypadEnabled(bool enabled);
  bool isKeypadEnabled() const { return keypadEnabled_; }

  void onEnter() override;
  void onExit() override;

  std::string className() const override { return "Layer"; }

 protected:
  Layer();
  // Registers with the touch dispatcher in the current mode; overridable for special receivers.
  virtual void registerWithTouchDispatcher();
  void unregisterFromTouchDispatcher();
  // Called when touches stop reaching the layer (disabled or left the scene).
  virtual void onTouchesStopped() {}

 private:
  void refreshTouchRegistration();

  bool touchEnabled_ = false;
  TouchMode touchMode_ = TouchMode::AllAtOnce;
  int touchPriority_ = 0;
  bool swallowsTouches_ = true;
  bool keypadEnabled_ = false;
};

}  // namespace engine
