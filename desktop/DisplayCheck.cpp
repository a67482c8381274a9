/*
 * Tells from SDL's driver name whether a window can be seen, and words the message for when it
 * cannot.
 */
#include "DisplayCheck.h"

namespace desktop {

DisplayCheck::Verdict DisplayCheck::judge(std::string_view driver, const char* requested) {
  if (driver != "offscreen" && driver != "dummy") return Verdict::Window;
  // An empty setting counts as not asked for.
  return requested && *requested ? Verdict::Unseen : Verdict::NoDisplay;
}

std::string DisplayCheck::noDisplayMessage(const char* display, const char* wayland) {
  // Empty variables count as unset, so the message names values only when at least one has some.
  const bool none = !(display && *display) && !(wayland && *wayland);
  const std::string why =
      none ? std::string("DISPLAY and WAYLAND_DISPLAY are unset")
           : "no display answers at DISPLAY=" + std::string(display ? display : "") +
                 " WAYLAND_DISPLAY=" + std::string(wayland ? wayland : "");
  return "Player: no display to open a window on (" + why +
         "): run it under \"xvfb-run -a\", or play a script with --headless (see --help)";
}

}  // namespace desktop
