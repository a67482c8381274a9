#pragma once

#include <string>
#include <string_view>

namespace desktop {

// Whether the window can be seen. Without a display (no DISPLAY, no Wayland) SDL quietly
// falls back to a video driver that draws nowhere, and the player would seem to hang.
class DisplayCheck {
 public:
  enum class Verdict {
    Window,     // a real display
    Unseen,     // a driver without a window, asked for by SDL_VIDEODRIVER: play unseen
    NoDisplay,  // a driver without a window that nobody asked for: give up
  };

  // Exit status of the window player when there is no display.
  static constexpr int kNoDisplayStatus = 3;

  // `driver` is the video driver SDL started, `requested` the SDL_VIDEODRIVER setting (may be
  // null).
  static Verdict judge(std::string_view driver, const char* requested);
  // The one line the player says for NoDisplay, from $DISPLAY and $WAYLAND_DISPLAY (may be null).
  static std::string noDisplayMessage(const char* display, const char* wayland);
};

}  // namespace desktop
