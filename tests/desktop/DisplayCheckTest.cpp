/*
 * Checks how DisplayCheck judges the video driver in use against the one requested, and what its
 * message says when there is no display. Both tests run tables of cases through static calls, so
 * they need no real display.
 */
#include <gtest/gtest.h>

#include "DisplayCheck.h"

namespace desktop {
namespace {

TEST(DisplayCheckTest, AWindowlessDriverNobodyAskedForMeansNoDisplay) {
  using Verdict = DisplayCheck::Verdict;
  struct Case {
    const char* driver;
    const char* requested;
    Verdict verdict;
  };
  // The same windowless driver gives Unseen when it was requested by name and NoDisplay when it
  // was not; an empty request counts as none.
  const Case cases[] = {
      {"x11", nullptr, Verdict::Window},           {"wayland", "wayland", Verdict::Window},
      {"offscreen", nullptr, Verdict::NoDisplay},  {"dummy", "", Verdict::NoDisplay},
      {"offscreen", "offscreen", Verdict::Unseen}, {"dummy", "dummy", Verdict::Unseen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.driver) + " / " + (c.requested ? c.requested : "(unset)"));
    EXPECT_EQ(DisplayCheck::judge(c.driver, c.requested), c.verdict);
  }
}

TEST(DisplayCheckTest, TheNoDisplayLineSaysWhyAndWhatToDo) {
  struct Case {
    const char* display;
    const char* wayland;
    const char* why;
  };
  // Empty variables read as unset, while one set variable is enough to change the reason and show
  // both values.
  const Case cases[] = {
      {nullptr, nullptr, "(DISPLAY and WAYLAND_DISPLAY are unset)"},
      {"", "", "(DISPLAY and WAYLAND_DISPLAY are unset)"},
      {":7", nullptr, "(no display answers at DISPLAY=:7 WAYLAND_DISPLAY=)"},
  };
  for (const Case& c : cases) {
    const std::string line = DisplayCheck::noDisplayMessage(c.display, c.wayland);
    EXPECT_NE(line.find(c.why), std::string::npos) << line;
    EXPECT_NE(line.find("xvfb-run -a"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace desktop
