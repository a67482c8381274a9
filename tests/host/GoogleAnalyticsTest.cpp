// GoogleAnalytics against the real JVM and the recording host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Config.h"
#include "GoogleAnalytics.h"
#include "HostTestSupport.h"
#include "LogCapture.h"

namespace {

using hosttest::drainHostCalls;

class GoogleAnalyticsTest : public testing::Test {
 protected:
  // Empties the host's record, so that the comparisons see only this test's calls.
  void SetUp() override { drainHostCalls(); }
  void TearDown() override { GoogleAnalytics::setObserver(nullptr); }
};

TEST_F(GoogleAnalyticsTest, ScreenNameAndTrackerReachTheHost) {
  GoogleAnalytics::setTrackerWithTrackingId(Config::analyticsTrackingId());
  GoogleAnalytics::sendScreen("Vellamoor_MainScreen");
  const std::vector<std::string> expected = {
      std::string("HostAnalytics.setTrackerWithTrackingId ") + Config::analyticsTrackingId(),
      "HostAnalytics.sendScreen Vellamoor_MainScreen"};
  EXPECT_EQ(drainHostCalls(), expected);
}

TEST_F(GoogleAnalyticsTest, SendScreenLogsCalledFirst) {
  // Must exist before the call, since it collects only what is logged while it lives. Comparing
  // the whole list also shows that nothing else was logged.
  engine::testing::LogCapture log;
  GoogleAnalytics::sendScreen("Vellamoor_Spaview");
  EXPECT_EQ(log.taggedLines(), std::vector<std::string>{"GoogleAnalyticsJni: called"});
}

TEST_F(GoogleAnalyticsTest, ObserverSeesTheScreenName) {
  std::string seen;
  GoogleAnalytics::setObserver([&](const std::string& method, const std::string& argument) {
    seen = method + " " + argument;
  });
  GoogleAnalytics::sendScreen("Vellamoor_LevelScreen");
  EXPECT_EQ(seen, "sendScreen Vellamoor_LevelScreen");
}

// The emoji lies outside the basic plane: it takes four bytes in standard UTF-8 but a surrogate
// pair of two times three bytes in JNI's modified UTF-8. Handing the bytes straight to
// NewStringUTF would therefore not carry it over correctly.
TEST_F(GoogleAnalyticsTest, NonAsciiNamesArriveIntact) {
  GoogleAnalytics::sendScreen("Écran ✓ 😀");
  EXPECT_EQ(drainHostCalls(), std::vector<std::string>{"HostAnalytics.sendScreen Écran ✓ 😀"});
}

}  // namespace
