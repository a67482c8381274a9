/*
 * Feeds window events to WindowLifecycle and checks which of them change between foreground and
 * background. The window counts as foreground only while it has focus and is neither minimised nor
 * hidden, and an event that leaves the outcome the same reports None.
 */
#include <gtest/gtest.h>

#include "WindowLifecycle.h"

namespace desktop {
namespace {

using Change = WindowLifecycle::Change;

Change send(WindowLifecycle& lifecycle, SDL_WindowEventID id) {
  SDL_WindowEvent e{};
  e.type = SDL_WINDOWEVENT;
  e.event = static_cast<Uint8>(id);
  return lifecycle.handle(e);
}

TEST(WindowLifecycle, StartsInTheForeground) { EXPECT_FALSE(WindowLifecycle().inBackground()); }

TEST(WindowLifecycle, FocusAndMinimisingMoveBetweenBackgroundAndForeground) {
  struct Step {
    SDL_WindowEventID event;
    Change change;
  };
  // The steps share one object, so their order matters: when focus returns to a minimised window
  // nothing changes yet, and the restore after it brings the foreground back.
  const Step steps[] = {
      {SDL_WINDOWEVENT_FOCUS_GAINED, Change::None},
      {SDL_WINDOWEVENT_FOCUS_LOST, Change::ToBackground},
      {SDL_WINDOWEVENT_MINIMIZED, Change::None},  // already in the background
      {SDL_WINDOWEVENT_RESTORED, Change::None},   // still without focus
      {SDL_WINDOWEVENT_FOCUS_GAINED, Change::ToForeground},
      {SDL_WINDOWEVENT_MINIMIZED, Change::ToBackground},
      {SDL_WINDOWEVENT_FOCUS_GAINED, Change::None},
      {SDL_WINDOWEVENT_RESTORED, Change::ToForeground},
      {SDL_WINDOWEVENT_HIDDEN, Change::ToBackground},
      {SDL_WINDOWEVENT_SHOWN, Change::ToForeground},
      {SDL_WINDOWEVENT_MOVED, Change::None},
  };
  WindowLifecycle lifecycle;
  for (const Step& s : steps) EXPECT_EQ(send(lifecycle, s.event), s.change) << s.event;
}

}  // namespace
}  // namespace desktop
