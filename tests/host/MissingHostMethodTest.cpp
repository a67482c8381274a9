// demoClass and GoogleAnalytics against a host jar that lacks methods and classes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GoogleAnalytics.h"
#include "HostTestSupport.h"
#include "LogCapture.h"
#include "demoClass.h"

namespace {

using hosttest::drainHostCalls;

// The recorded calls and the observer outlive a single test, so each test starts with an empty
// record and ends without an observer. The observer has to go because it may refer to a local
// variable of the finished test.
class MissingHostMethodTest : public testing::Test {
 protected:
  void SetUp() override { drainHostCalls(); }
  void TearDown() override { demoClass::setObserver(nullptr); }
};

TEST_F(MissingHostMethodTest, CallsToMissingMethodsAreSkippedAndTheGameGoesOn) {
  int observed = 0;
  // Counts the calls that reached Java: the skipped ones must leave it at 0, and the two that work
  // at the end bring it to 2.
  demoClass::setObserver([&](const std::string&, const std::string&) { ++observed; });
  const std::function<void()> skipped[] = {
      [] { demoClass::ZorPromotion_HideMoreButton(); },           // no such method
      [] { demoClass::ZorPromotion_ShowHomeScreenPopup(true); },  // no such method
      [] { demoClass::My_LanguageCodeIs(10); },                   // takes an int there
      [] { demoClass::ShowFullScreenAd(); },                      // no such class
      [] { demoClass::ClearCache(); },                            // no such method
      [] { demoClass::setMultiTouchOn(false); },                  // no such method
      [] { demoClass::ExitGame(); },                              // no such method
  };
  // -Xcheck:jni reports leaked local references and unchecked exceptions on stdout.
  testing::internal::CaptureStdout();
  // 50 rounds of 7 calls make 350 skipped calls, so even one local reference leaked per call would
  // pile up.
  for (int round = 0; round < 50; ++round) {
    for (const auto& call : skipped) {
      call();
      EXPECT_FALSE(hosttest::javaExceptionPending());
    }
  }
  // Ends the capture, so it has to run before later output is wanted on stdout again.
  const std::string warnings = testing::internal::GetCapturedStdout();
  EXPECT_EQ(warnings.find("WARNING"), std::string::npos) << warnings;
  EXPECT_TRUE(drainHostCalls().empty());
  EXPECT_EQ(observed, 0);

  // The bridge still works after the failures. setMultiTouchOn(true) arrives although false was
  // skipped above, since the two values need different Java methods.
  demoClass::ZorPromotion_ShowMoreButton();
  demoClass::setMultiTouchOn(true);
  const std::vector<std::string> expected = {"VellamoorActivity.showMore",
                                             "EngineGLSurfaceView.multitouchon"};
  EXPECT_EQ(drainHostCalls(), expected);
  EXPECT_EQ(observed, 2);
}

TEST_F(MissingHostMethodTest, MissingAnalyticsMethodLogsTheFailureLine) {
  engine::testing::LogCapture log;
  GoogleAnalytics::sendScreen("Vellamoor_MainScreen");
  GoogleAnalytics::setTrackerWithTrackingId("UA-1");
  EXPECT_FALSE(hosttest::javaExceptionPending());
  const std::vector<std::string>& lines = log.taggedLines();
  // Stops the test here when lines are missing, because front() and back() need a vector that is
  // not empty.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), "GoogleAnalyticsJni: called");
  // The tracker call comes after sendScreen, yet this is still the last tagged line, so a call
  // that succeeds adds none after it.
  EXPECT_EQ(lines.back(), "GoogleAnalyticsJni: Failed to find static method of sendScreen");
  EXPECT_EQ(drainHostCalls(),
            std::vector<std::string>{"HostAnalytics.setTrackerWithTrackingId UA-1"});
}

}  // namespace
