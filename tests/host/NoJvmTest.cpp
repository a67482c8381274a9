// The bridge in a process that never had a JVM: every call is skipped, nothing crashes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Config.h"
#include "GameState.h"
#include "GoogleAnalytics.h"
#include "HostCallbacks.h"
#include "HostLauncher.h"
#include "HostTestSupport.h"
#include "LogCapture.h"
#include "demoClass.h"
#include "jni/JniHelper.h"

namespace {

// All eight calls must return without a JVM, and the observer must not hear of them, as it is told
// only of calls that were delivered.
TEST(NoJvmTest, HostCallsAreSkipped) {
  int observed = 0;
  demoClass::setObserver([&](const std::string&, const std::string&) { ++observed; });
  demoClass::ZorPromotion_ShowMoreButton();
  demoClass::ZorPromotion_HideMoreButton();
  demoClass::ZorPromotion_ShowHomeScreenPopup(true);
  demoClass::My_LanguageCodeIs(10);
  demoClass::ShowFullScreenAd();
  demoClass::ClearCache();
  demoClass::setMultiTouchOn(true);
  demoClass::ExitGame();
  // The observer refers to the local counter, so it is removed before the test ends.
  demoClass::setObserver(nullptr);
  EXPECT_EQ(observed, 0);
  EXPECT_EQ(engine::JniHelper::getEnv(), nullptr);
  EXPECT_FALSE(
      engine::JniHelper::getStaticMethodInfo(demoClass::kHostBridgeClass, "ClearCache", "()V"));
}

// The tracker call logs its failure alone, while sendScreen logs "called" before it looks for its
// method. The full list is compared, so the order counts too.
TEST(NoJvmTest, AnalyticsLogsItsFailureLines) {
  engine::testing::LogCapture log;
  GoogleAnalytics::setTrackerWithTrackingId(Config::analyticsTrackingId());
  GoogleAnalytics::sendScreen("Vellamoor_MainScreen");
  const std::vector<std::string> expected = {
      "GoogleAnalyticsJni: Failed to find static method of setTrackerWithTrackingId",
      "GoogleAnalyticsJni: called",
      "GoogleAnalyticsJni: Failed to find static method of sendScreen"};
  EXPECT_EQ(log.taggedLines(), expected);
}

TEST(NoJvmTest, TrackingIdentifierComesFromTheBuild) {
  EXPECT_STREQ(Config::analyticsTrackingId(), EXPECTED_GA_TRACKING_ID);
}

TEST(NoJvmTest, ScaleMyViewWorksWithoutAHost) {
  // ScalePixels is global, so it is reset before the test and again after it for the tests that
  // follow.
  resetGameState();
  HostCallbacks::scaleMyView("-2147483649");
  // The input lies one below INT_MIN, so it must be limited rather than wrap round to a positive
  // number. As a float the expected value is rounded to -2147483648.
  EXPECT_EQ(ScalePixels, -2147483647.0f);
  HostCallbacks::scaleMyView("abc");
  // Text without a number gives a scale of 1, not 0.
  EXPECT_EQ(ScalePixels, 1.0f);
  resetGameState();
}

// Each row spoils one path and keeps the ones checked before it valid, so the error has to name
// that very step: the jar, the library, then the JVM.
TEST(NoJvmTest, LauncherFailsCleanlyWithoutItsFiles) {
  struct Case {
    const char* what;
    host::HostLauncher::Options options;
    const char* reasonStart;
  };
  const Case cases[] = {
      {"no jar",
       {"/nonexistent/host.jar", VELLAMOOR_GAME_LIBRARY, "test", "", {}},
       "host classes not found"},
      {"relative library",
       {VELLAMOOR_HOST_JAR, "libvellamoor.so", "test", "", {}},
       "game library not found"},
      {"no JVM",
       {VELLAMOOR_HOST_JAR, VELLAMOOR_GAME_LIBRARY, "test", "/nonexistent/libjvm.so", {}},
       "no JVM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(host::HostLauncher::start(c.options, &error));
    // rfind from position 0 matches only at the start, so this tests the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(error.rfind(c.reasonStart, 0), 0u) << error;
  }
  // A failed start must leave no JVM behind, as the other tests in this process rely on having
  // none.
  EXPECT_FALSE(host::HostLauncher::isRunning());
}

}  // namespace
