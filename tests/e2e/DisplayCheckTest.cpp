/*
 * Checks how the video driver in use and the one requested are judged together. A windowless
 * driver is accepted as Unseen if it was asked for by name; otherwise it means there is no
 * display. An empty request counts as none.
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

}  // namespace
}  // namespace desktop
