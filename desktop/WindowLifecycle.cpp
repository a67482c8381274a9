/*
 * Folds SDL window events into two flags, focus and minimised, and reports a change only when
 * their combined state flips.
 */
#include "WindowLifecycle.h"

namespace desktop {

WindowLifecycle::Change WindowLifecycle::handle(const SDL_WindowEvent& event) {
  const bool before = inBackground();
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimised_ = false;
      break;
    default:
      break;
  }
  const bool after = inBackground();
  // Losing focus and then minimising gives ToBackground once; restoring gives None until focus is
  // back too.
  if (before == after) return Change::None;
  return after ? Change::ToBackground : Change::ToForeground;
}

}  // namespace desktop
