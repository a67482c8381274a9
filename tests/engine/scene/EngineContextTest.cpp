/*
 * Checks the services an engine context offers: being the current context, its log, message boxes,
 * sound times and random numbers. The fixture supplies one context, and some tests build a second
 * one beside it.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "audio/RecordingAudioEngine.h"
#include "scene/EngineContext.h"

namespace engine {
namespace {

using testing::EngineTest;

class EngineContextTest : public EngineTest {};

TEST_F(EngineContextTest, NewContextIsCurrentUntilItGoes) {
  EngineContext* outer = EngineContext::current();
  EXPECT_EQ(outer, &context());
  {
    // Contexts nest: building one makes it current, and leaving the block must bring the outer one
    // back, together with its log.
    EngineContext inner(EngineContext::Options{});
    EXPECT_EQ(EngineContext::current(), &inner);
    EXPECT_EQ(currentLog(), &inner.log());
  }
  EXPECT_EQ(EngineContext::current(), outer);
  EXPECT_EQ(currentLog(), &context().log());
}

TEST_F(EngineContextTest, LogHelpersWriteToTheContextLog) {
  log("hello %d", 7);
  logTagged("GoogleAnalyticsJni", "screen");
  ASSERT_EQ(logEntries().size(), 2u);
  EXPECT_EQ(logEntries()[0].line, "hello 7");
  EXPECT_EQ(logEntries()[1].tag, "GoogleAnalyticsJni");
}

TEST_F(EngineContextTest, MessageBoxLogsByDefault) {
  context().messageBox("Title", "Text");
  EXPECT_EQ(logLines().back(), "Title: Text");
  std::string seen;
  // With a hook set, the message goes to the hook, which joins title and text.
  context().setMessageBoxHook([&](const std::string& t, const std::string& m) { seen = t + m; });
  context().messageBox("a", "b");
  EXPECT_EQ(seen, "ab");
}

TEST_F(EngineContextTest, SoundTimelineUsesVirtualTime) {
  advance(1.5);
  context().audio().playEffect("SPARKLE.mp3");
  ASSERT_EQ(soundEvents().size(), 1u);
  EXPECT_NEAR(soundEvents()[0].time, 1.5, 1e-6);
}

TEST_F(EngineContextTest, SeededRandomIsRepeatable) {
  EngineContext::Options options;
  options.seed = 1;
  std::uint32_t first;
  {
    EngineContext a(std::move(options));
    first = a.random().next();
  }
  // Equal only if the fixture's context has the same seed and has not drawn a number yet.
  EXPECT_EQ(context().random().next(), first);
}

}  // namespace
}  // namespace engine
