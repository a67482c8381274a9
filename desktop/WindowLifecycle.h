#pragma once

#include <SDL.h>

namespace desktop {

// Window focus and minimising as the application's background and foreground: the game is in
// the background while the window is minimised or hidden, or has lost the input focus.
class WindowLifecycle {
 public:
  enum class Change { None, ToBackground, ToForeground };

  // The change the window event brings; None for events that leave the state as it is.
  Change handle(const SDL_WindowEvent& event);
  bool inBackground() const { return !focused_ || minimised_; }

 private:
  // The window starts in front: a window manager may never send a first focus event.
  bool focused_ = true;
  bool minimised_ = false;
};

}  // namespace desktop
