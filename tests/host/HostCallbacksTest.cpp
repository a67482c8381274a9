// Host -> game callbacks, fired from Java code into libvellamoor's natives, on a fresh engine.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EngineTest.h"
#include "GameState.h"
#include "HostCallbacks.h"
#include "HostTestSupport.h"
#include "jni/JniHelper.h"
#include "platform/SettingsStore.h"
#include "scene/Scene.h"

namespace {

using hosttest::fireFromJava;

class HostCallbacksTest : public engine::testing::EngineTest {
 protected:
  // The game state is global and outlives the engine context, so it is reset both before and after
  // each test. The hook turns message boxes into entries of a list that tests can compare.
  void SetUp() override {
    resetGameState();
    context().setMessageBoxHook([this](const std::string& title, const std::string& text) {
      messages.emplace_back(title, text);
    });
  }
  void TearDown() override {
    resetGameState();
    EngineTest::TearDown();
  }

  // The store as the next launch would read it from disk.
  engine::SettingsStore storedSettings() const {
    // A second store opened on the same directory sees only what a callback has already written to
    // disk, not what the running engine merely holds in memory.
    return engine::SettingsStore(writableDirectory());
  }

  engine::Scene* runBannerScene(bool bannerAtBottom) {
    // Has to be set before the callback fires, because it decides which edge of the scene stays in
    // place: true leads to anchor y 1, the top, and false to anchor y 0, the bottom.
    context().settings().setBoolForKey("Ad_Gravity_Bottom", bannerAtBottom);
    return runScene(engine::Scene::create());
  }

  std::vector<std::pair<std::string, std::string>> messages;
};

TEST_F(HostCallbacksTest, AdAvailableShowsAMessageAndStoresTheFlag) {
  ASSERT_TRUE(fireFromJava("isAdColonyAdAvailable"));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"AdColony ad Available", "AdColony ad Available"}};
  EXPECT_EQ(messages, expected);
  EXPECT_TRUE(storedSettings().getBoolForKey("isAdColonyAdAvailable"));
}

TEST_F(HostCallbacksTest, VideoShownShowsAMessageAndClearsTheFlag) {
  ASSERT_TRUE(fireFromJava("isAdColonyAdAvailable"));
  ASSERT_TRUE(fireFromJava("AdColonyVideoShown"));
  ASSERT_EQ(messages.size(), 2u);
  // Entry 0 is the message of the first callback, which is there only to set the flag that this
  // one clears.
  EXPECT_EQ(messages[1], std::make_pair(std::string("AdColony Video Compelte"),
                                        std::string("AdColony Video Compelte")));
  const engine::SettingsStore stored = storedSettings();
  // The key must still be there with the value false. The count tells a stored false from a
  // removed key, and the default of true below makes the check fail if nothing was stored.
  ASSERT_EQ(stored.values().count("isAdColonyAdAvailable"), 1u);
  EXPECT_FALSE(stored.getBoolForKey("isAdColonyAdAvailable", true));
}

TEST_F(HostCallbacksTest, SaveShareCallbackLogsSharingDone) {
  ASSERT_TRUE(fireFromJava("saveShareCallback"));
  EXPECT_EQ(logLines(), std::vector<std::string>{"Sharing Done"});
}

struct ScaleCase {
  const char* text;
  float scalePixels;
};

// The result is the parsed number plus one: "-5" gives -4 and "90" gives 91, while text without
// digits counts as 0 and gives 1.
TEST_F(HostCallbacksTest, ScaleMyViewStoresTheLeadingIntegerPlusOne) {
  const ScaleCase cases[] = {
      {"abc", 1.0f},
      {"", 1.0f},
      {"-5", -4.0f},
      {"90", 91.0f},
      {"2147483648", 2147483648.0f},  // clamped to INT_MAX, plus one without overflow
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(fireFromJava("ScaleMyView", c.text));
    EXPECT_EQ(ScalePixels, c.scalePixels);
    EXPECT_FALSE(hosttest::javaExceptionPending());
  }
}

TEST_F(HostCallbacksTest, ScaleMyViewAcceptsANullString) {
  // A host may pass null; the native reads it as "".
  const engine::JniMethodInfo info = engine::JniHelper::getStaticMethodInfo(
      "org/vellamoor/host/HostBridge", "ScaleMyView", "(Ljava/lang/String;)V");
  ASSERT_TRUE(info);
  // Calls the Java method directly over JNI, so that a real null reference is passed and not an
  // empty string.
  info.env->CallStaticVoidMethod(info.classID.get(), info.methodID, nullptr);
  EXPECT_FALSE(engine::JniHelper::clearException(info.env));
  EXPECT_EQ(ScalePixels, 1.0f);
}

// The text "90" is stored as 91 and leads to the scale 0.92, so a text n ends at (n + 2) / 100.
// Only the height changes; the width keeps its scale of 1.
TEST_F(HostCallbacksTest, ScaleMyViewShrinksTheRunningSceneTowardsTheTopOverHalfASecond) {
  engine::Scene* scene = runBannerScene(true);
  ASSERT_TRUE(fireFromJava("ScaleMyView", "90"));
  EXPECT_EQ(scene->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
  EXPECT_EQ(scene->numberOfRunningActions(), 1);
  // The goal is on disk as soon as the callback returns, before the first frame of the animation
  // has run.
  EXPECT_EQ(storedSettings().getFloatForKey("Scale_Ratio"), 0.92f);
  // 15 of the 30 frames: the scale must lie strictly between start and goal, which rules out a
  // jump.
  advance(0.25);
  EXPECT_GT(scene->getScaleY(), 0.92f);
  EXPECT_LT(scene->getScaleY(), 1.0f);
  advance(0.25);
  EXPECT_EQ(scene->getScaleY(), 0.92f);
  EXPECT_EQ(scene->getScaleX(), 1.0f);
  EXPECT_EQ(scene->numberOfRunningActions(), 0);
}

TEST_F(HostCallbacksTest, ScaleMyViewWithTheBannerAtTheTopKeepsTheBottomEdge) {
  engine::Scene* scene = runBannerScene(false);
  ASSERT_TRUE(fireFromJava("ScaleMyView", "90"));
  EXPECT_EQ(scene->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
  advance(0.5);
  EXPECT_EQ(scene->getScaleY(), 0.92f);
}

// "98" leads to (98 + 2) / 100 = 1, the scale a new scene already has, so there is nothing to
// animate or store.
TEST_F(HostCallbacksTest, ScaleMyViewToFullSizeRunsNothingAndStoresNothing) {
  engine::Scene* scene = runBannerScene(true);
  ASSERT_TRUE(fireFromJava("ScaleMyView", "98"));
  EXPECT_EQ(scene->numberOfRunningActions(), 0);
  EXPECT_EQ(context().settings().values().count("Scale_Ratio"), 0u);
  EXPECT_EQ(scene->getScaleY(), 1.0f);
}

// The request that does nothing on a full-size scene must run here, because the scene stands at
// 0.92. It must also overwrite the stored ratio, or the next launch would still read 0.92.
TEST_F(HostCallbacksTest, ScaleMyViewToFullSizeAfterAShrinkRestoresTheFullHeight) {
  engine::Scene* scene = runBannerScene(true);
  ASSERT_TRUE(fireFromJava("ScaleMyView", "90"));
  advance(0.5);
  ASSERT_EQ(scene->getScaleY(), 0.92f);
  ASSERT_TRUE(fireFromJava("ScaleMyView", "98"));
  EXPECT_EQ(scene->numberOfRunningActions(), 1);
  EXPECT_EQ(storedSettings().getFloatForKey("Scale_Ratio"), 1.0f);
  advance(0.5);
  EXPECT_EQ(scene->getScaleY(), 1.0f);
  EXPECT_EQ(scene->getScaleX(), 1.0f);
}

// Text without digits counts as 0, and (0 + 2) / 100 leaves a scale of 0.02 instead of zero.
TEST_F(HostCallbacksTest, ScaleMyViewWithoutDigitsLeavesAThinStrip) {
  engine::Scene* scene = runBannerScene(true);
  ASSERT_TRUE(fireFromJava("ScaleMyView", "abc"));
  advance(0.5);
  EXPECT_EQ(scene->getScaleY(), 0.02f);
}

// The second request neither replaces the first nor is dropped as a repeat. Both actions run side
// by side towards (50 + 2) / 100 = 0.52, so the scene still ends exactly there.
TEST_F(HostCallbacksTest, TwoEqualRequestsBothAnimateToTheSameScale) {
  engine::Scene* scene = runBannerScene(true);
  ASSERT_TRUE(fireFromJava("ScaleMyView", "50"));
  ASSERT_TRUE(fireFromJava("ScaleMyView", "50"));
  EXPECT_EQ(scene->numberOfRunningActions(), 2);
  advance(0.5);
  EXPECT_EQ(scene->getScaleY(), 0.52f);
}

// No scene is started here, so there is nothing to scale and no ratio to store, but the global
// still takes 90 + 1.
TEST_F(HostCallbacksTest, ScaleMyViewWithNoRunningSceneOnlyStoresThePercentage) {
  ASSERT_TRUE(fireFromJava("ScaleMyView", "90"));
  EXPECT_EQ(ScalePixels, 91.0f);
  EXPECT_EQ(context().settings().values().count("Scale_Ratio"), 0u);
}

}  // namespace
