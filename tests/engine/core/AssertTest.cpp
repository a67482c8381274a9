/*
 * Checks that a failed ENGINE_ASSERT reports to the installed handler and lets the code go on, or
 * aborts under the default one.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Assert.h"

namespace engine {
namespace {

int checkedHalf(int value) {
  ENGINE_ASSERT(value % 2 == 0, "an even value");
  return value / 2;
}

TEST(EngineAssert, FailureReachesTheInstalledHandlerAndTheCodeGoesOn) {
  std::string seen;
  int line = 0;
  AssertHandler previous = setAssertHandler([&](const AssertFailure& failure) {
    seen = std::string(failure.message) + " | " + failure.condition;
    line = failure.line;
  });
  EXPECT_EQ(checkedHalf(4), 2);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(checkedHalf(5), 2);
  // The handler refers to locals of this test, so it must be gone before they are.
  setAssertHandler(std::move(previous));
  if (assertsEnabled()) {
    EXPECT_EQ(seen, "an even value | value % 2 == 0");
    // Must equal the line of the ENGINE_ASSERT in checkedHalf, as must the 11 in the death test;
    // lines added above it change both.
    EXPECT_EQ(line, 11);
  } else {
    EXPECT_TRUE(seen.empty());
  }
}

TEST(EngineAssertDeathTest, DefaultHandlerLogsAndAborts) {
  if (!assertsEnabled()) GTEST_SKIP() << "this build does not check ENGINE_ASSERT";
  setAssertHandler({});
  EXPECT_DEATH(checkedHalf(3), "assertion failed: .*AssertTest.cpp:11: an even value");
}

}  // namespace
}  // namespace engine
