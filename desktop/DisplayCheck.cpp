#include "DisplayCheck.h"

namespace desktop {

DisplayCheck::Verdict DisplayCheck::judge(std::string_view driver, const char* requested) {
  if (driver != "offscreen" && driver != "dummy") return Verdict::Window;
  return requested && *requested ? Verdict::Unseen : Verdict::NoDisplay;
}

}  // namespace desktop
