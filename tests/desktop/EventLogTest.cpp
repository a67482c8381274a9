/*
 * Checks the text format of the event log, first through the static helpers formatLine and quoted,
 * then through a log writing to a string stream. That log asks a supplied clock for the time of
 * each event, so the test sets the stamps by changing a variable.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "EventLog.h"

namespace desktop {
namespace {

TEST(EventLog, FormatsTimeWithThreeDecimals) {
  struct Case {
    double time;
    const char* line;
  };
  // Times round to the nearest millisecond, so 1/60 = 0.01667 gives 0.017. The tiny negative time
  // must not print as -0.000.
  const Case cases[] = {
      {0.0, "0.000 scene mainscreen"},        {1.5, "1.500 scene mainscreen"},
      {1.0 / 60.0, "0.017 scene mainscreen"}, {123.4564, "123.456 scene mainscreen"},
      {-1e-9, "0.000 scene mainscreen"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EventLog::formatLine(c.time, "scene", "mainscreen"), c.line);
  }
}

TEST(EventLog, KeepsEveryEventOnItsOwnLine) {
  // A line break in the text becomes a backslash and a letter, which keeps one event to one line.
  EXPECT_EQ(EventLog::formatLine(0, "log", "two\nlines\r"), "0.000 log two\\nlines\\r");
  // Empty text also drops the space that would follow the kind.
  EXPECT_EQ(EventLog::formatLine(0, "effect", ""), "0.000 effect");
}

TEST(EventLog, QuotesWithEscapes) {
  EXPECT_EQ(EventLog::quoted("Screen 1.mp3"), "\"Screen 1.mp3\"");
  EXPECT_EQ(EventLog::quoted("a\"b\\c"), "\"a\\\"b\\\\c\"");
}

TEST(EventLog, WritesEachKindInOrderAtTheClocksTime) {
  std::ostringstream out;
  double now = 0.0;
  // The clock captures now by reference, so the assignment below moves later events to 1.500.
  EventLog log(out, [&now] { return now; });
  log.sceneStarted("SplashScreen");
  log.music("play \"Screen 1.mp3\" loop");
  now = 1.5;
  log.effect("play 3 \"SPARKLE.mp3\"");
  log.hostCall("showMore", "", false);
  log.hostCall("call_multilang", "10", true);
  log.analytics("sendScreen", "Vellamoor_MainScreen");
  log.settingsWrite("Scale_Ratio", "1");
  log.missingAsset("nothere.png");
  log.logLine("GoogleAnalyticsJni", "called");
  log.logLine("", "Sharing Done");
  EXPECT_EQ(out.str(),
            "0.000 scene SplashScreen\n"
            "0.000 music play \"Screen 1.mp3\" loop\n"
            "1.500 effect play 3 \"SPARKLE.mp3\"\n"
            "1.500 host showMore\n"
            "1.500 host call_multilang \"10\"\n"
            "1.500 analytics sendScreen \"Vellamoor_MainScreen\"\n"
            "1.500 store Scale_Ratio = 1\n"
            "1.500 missing \"nothere.png\"\n"
            "1.500 log [GoogleAnalyticsJni] called\n"
            "1.500 log Sharing Done\n");
  EXPECT_TRUE(log.good());
}

}  // namespace
}  // namespace desktop
