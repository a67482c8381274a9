// The launch, the scale ratio, the language restore, background and foreground.
#include <gtest/gtest.h>

#include "AppDelegate.h"
#include "Config.h"
#include "GameState.h"
#include "GameTest.h"
#include "platform/SettingsStore.h"
#include "scene/Director.h"

namespace {

using gametest::GameTest;

// The tests start the game with boot and then compare the recorded events, which are text lines
// for calls to the host, settings, music, effects and analytics in the order they happened.
class AppDelegateTest : public GameTest {};

TEST_F(AppDelegateTest, LaunchRunsItsStepsInOrder) {
  ASSERT_TRUE(boot("fr"));
  // The whole list is compared, so an added, missing or moved launch step fails. The language
  // index goes to the host before the default settings are written.
  const std::vector<std::string> expected = {
      "host call_multilang 19",
      "settings Scale_Ratio 1",
      "settings Ad_Gravity_Bottom true",
      "host mainScreenFalse",
      "music play \"Screen 1.mp3\" loop",
      "music volume 1",
      "effect volume 1",
      std::string("analytics setTrackerWithTrackingId ") + Config::analyticsTrackingId(),
      "host hideMore",
  };
  EXPECT_EQ(events(), expected);
  EXPECT_EQ(runningLayerName(), "SplashScreen");
  EXPECT_EQ(LanguageID, 19);
}

TEST_F(AppDelegateTest, LaunchFlushesTheStoredDefaults) {
  ASSERT_TRUE(boot());
  // A second store opened on the same directory sees only what has been written out, not values
  // still held by the running game.
  engine::SettingsStore reread(writableDirectory());
  EXPECT_EQ(reread.getFloatForKey("Scale_Ratio"), 1.0f);
  EXPECT_TRUE(reread.getBoolForKey("Ad_Gravity_Bottom"));
}

TEST_F(AppDelegateTest, DesignCanvasIsTheSameWhateverTheScreen) {
  // The screen here is 1280 × 800, yet layout works in 1024 × 768 and both position factors stay
  // 1.
  ASSERT_TRUE(boot("en", {1280, 800}));
  EXPECT_EQ(My_ScreenSize, engine::Size(1024, 768));
  EXPECT_EQ(director().getWinSize(), engine::Size(1024, 768));
  EXPECT_EQ(POSX(), 1.0f);
  EXPECT_EQ(POSY(), 1.0f);
}

struct RatioCase {
  float width, height, ratio;
};

class ScaleRatioTest : public ::testing::TestWithParam<RatioCase> {};

// Width and height aren't interchangeable: 1024 × 600 gives 0.82, but 600 × 1024 matches no row
// and falls back to 0.85.
TEST_P(ScaleRatioTest, FirstMatchingRowElseEightyFive) {
  const RatioCase c = GetParam();
  EXPECT_EQ(AppDelegate::scaleRatioForPixels({c.width, c.height}), c.ratio);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScaleRatioTest,
                         ::testing::Values(RatioCase{1024, 600, 0.82f}, RatioCase{960, 540, 0.8f},
                                           RatioCase{1776, 1080, 0.82f},
                                           RatioCase{1920, 1080, 0.8f}, RatioCase{1280, 720, 0.8f},
                                           RatioCase{1280, 800, 0.85f}, RatioCase{600, 1024, 0.85f},
                                           RatioCase{2048, 1536, 0.85f}));

// Checks that launch passes the real pixel size on and stores the result: 1280 × 720 gives 0.8,
// which differs from the fallback.
TEST_F(AppDelegateTest, LaunchPicksTheRatioFromThePixelSize) {
  ASSERT_TRUE(boot("en", {1280, 720}));
  EXPECT_EQ(ScaleingRatio, 0.8f);
}

struct LaunchLanguageCase {
  const char* device;
  int languageId;
};

class LaunchLanguageTest : public GameTest,
                           public ::testing::WithParamInterface<LaunchLanguageCase> {};

// Language codes are matched by exact case, so "fr" gives 19 while "FR" is unknown and gives 13.
TEST_P(LaunchLanguageTest, DeviceIndexKeptOnlyForTheGamesLanguages) {
  ASSERT_TRUE(boot(GetParam().device));
  EXPECT_EQ(LanguageID, GetParam().languageId);
}

// "pt" is index 38 and not one of the game's: 13. Unknown codes are 13 from the start.
INSTANTIATE_TEST_SUITE_P(Devices, LaunchLanguageTest,
                         ::testing::Values(LaunchLanguageCase{"fr", 19},
                                           LaunchLanguageCase{"zh", 54},
                                           LaunchLanguageCase{"pt", 13},
                                           LaunchLanguageCase{"xx", 13},
                                           LaunchLanguageCase{"FR", 13}));

TEST_F(AppDelegateTest, DeviceLanguageNotKeptTellsTheHostTheRawIndexOnce) {
  ASSERT_TRUE(boot("pt"));
  // The host receives 38 even though the game itself goes on with 13, and the fallback isn't
  // reported afterwards.
  EXPECT_EQ(eventsOf("host call_multilang"), std::vector<std::string>{"host call_multilang 38"});
  EXPECT_EQ(LanguageID, 13);
}

TEST_F(AppDelegateTest, StoredLanguageWinsAndIsToldTwice) {
  // Both settings are stored before launch, since that is when they are read. Index 19 for the
  // device's "fr" must not reach the host at all.
  context().settings().setBoolForKey("IsLocalAppLanguage", true);
  context().settings().setIntegerForKey("MyMultiLanguageID", 4);
  clearEvents();
  ASSERT_TRUE(boot("fr"));
  EXPECT_EQ(eventsOf("host call_multilang"),
            (std::vector<std::string>{"host call_multilang 4", "host call_multilang 4"}));
  EXPECT_EQ(LanguageID, 4);
}

// A kill between the two writes of an older save could leave the pick without its id.
class StoredPickWithoutIdTest : public GameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StoredPickWithoutIdTest, CountsAsNoChoice) {
  context().settings().setBoolForKey("IsLocalAppLanguage", true);
  // Run once without an id and once with 11, which isn't accepted as a stored choice; both must
  // end the same way.
  if (GetParam()) context().settings().setIntegerForKey("MyMultiLanguageID", 11);
  clearEvents();
  ASSERT_TRUE(boot("fr"));
  // As a launch with nothing stored: the device's own index, told once.
  EXPECT_EQ(eventsOf("host call_multilang"), std::vector<std::string>{"host call_multilang 19"});
  EXPECT_EQ(LanguageID, 19);
}

INSTANTIATE_TEST_SUITE_P(IdAbsentOrOutOfRange, StoredPickWithoutIdTest, ::testing::Bool());

TEST_F(AppDelegateTest, BackgroundStopsTheLoopAndSilencesEverything) {
  ASSERT_TRUE(boot());
  // Drops the launch's events so that only those of pause are compared.
  clearEvents();
  entry().pause();
  // Effects are paused before their volume goes to 0, but music is silenced first and then paused.
  // Resuming depends on this state, because with music off it stays paused at volume 0.
  const std::vector<std::string> expected = {"effect pauseall", "effect volume 0", "music volume 0",
                                             "music pause"};
  EXPECT_EQ(events(), expected);
  EXPECT_FALSE(director().isAnimating());
}

TEST_F(AppDelegateTest, ForegroundWithMusicOnRestartsTheMusicFromTheStart) {
  ASSERT_TRUE(boot());
  entry().pause();
  clearEvents();
  entry().resume();
  // Music is stopped and played again, not continued, and its volume returns only after play. The
  // effects are resumed twice, once before and once after the stop.
  const std::vector<std::string> expected = {"effect resumeall",
                                             "effect volume 1",
                                             "music stop",
                                             "effect resumeall",
                                             "music play \"Screen 1.mp3\" loop",
                                             "music volume 1"};
  EXPECT_EQ(events(), expected);
  EXPECT_TRUE(director().isAnimating());
  EXPECT_TRUE(audio().isMusicPlaying());
}

TEST_F(AppDelegateTest, ForegroundWithMusicOffLeavesTheMusicPausedAndSilent) {
  ASSERT_TRUE(boot());
  // Switched off only after launch, so the music has already started and pause has something to
  // hold.
  Music = 0;
  entry().pause();
  clearEvents();
  entry().resume();
  const std::vector<std::string> expected = {"effect resumeall", "effect volume 1"};
  EXPECT_EQ(events(), expected);
  EXPECT_TRUE(audio().isMusicPaused());
  // The 0 set by pause remains, while the effects get their volume back.
  EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
  EXPECT_EQ(audio().getEffectsVolume(), 1.0f);
}

TEST_F(AppDelegateTest, TimeStandsStillInTheBackground) {
  ASSERT_TRUE(boot());
  entry().pause();
  // Five seconds is well beyond the 1.5 that end the splash screen below, so still seeing it
  // proves that background time isn't counted.
  advance(5.0);
  EXPECT_EQ(runningLayerName(), "SplashScreen");
  entry().resume();
  advance(1.5);
  frames(1);
  EXPECT_EQ(runningLayerName(), "mainscreen");
}

}  // namespace
