/*
 * Runs the activity selection screen in a headless engine and checks it from outside, by taps, key
 * presses and stepped frames. The fixture's build starts the scene at time zero, for tests of
 * set-up and entry motion, while settled also skips that motion and drops the recorded events, so
 * a test then sees just what its own input causes. Expectations read the screen's getters, the
 * global game state and the recorded event list. A scene change takes effect on the frame after it
 * is asked for, which is why frames(1) follows the taps that leave the screen.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameState.h"
#include "GameTest.h"
#include "ScreenKit.h"
#include "levelscreen.h"
#include "mainscreen.h"
#include "platform/TextureCache.h"
#include "scene/Sprite.h"

namespace {

using gametest::GameTest;

constexpr engine::Vec2 kButtons[6] = {{323, 492}, {534, 504}, {737, 484},
                                      {313, 229}, {532, 228}, {739, 229}};
// The sparkle points follow the buttons except for two: number 5 is at x 527 instead of 532, and
// number 6 at y 234 instead of 229.
constexpr engine::Vec2 kSparkles[6] = {{323, 492}, {534, 504}, {737, 484},
                                       {313, 229}, {527, 228}, {739, 234}};
constexpr engine::Vec2 kHome{160, 703};

class LevelScreenTest : public GameTest {
 protected:
  levelscreen* build() {
    runScene(levelscreen::scene());
    return runningLayer<levelscreen>();
  }
  levelscreen* settled() {
    levelscreen* screen = build();
    // The top buttons come to rest at 2.0 s, so 2.1 s leaves them at their final places and ready
    // to be hit.
    advance(2.1);
    clearEvents();
    return screen;
  }
  // A button whose activity is not in this build (the sparkle-only path), else 0.
  int unbuiltButton() {
    for (int n = 6; n >= 1; --n) {
      if (!levelscreen::isActivityAvailable(n)) return n;
    }
    return 0;
  }
};

TEST_F(LevelScreenTest, SetUpReportsAsksForAnInterstitialAndResetsMakeup) {
  // Set beforehand, so that the check for false below proves the screen's set-up cleared it.
  isMakeUp = true;
  levelscreen* screen = build();
  const std::vector<std::string> expected = {"analytics sendScreen Vellamoor_LevelScreen",
                                             "host mainScreenFalse", "host showInterstitialAd",
                                             "host showMore"};
  EXPECT_EQ(events(), expected);
  EXPECT_EQ(Which_Phase, 2);
  EXPECT_FALSE(isMakeUp);
  EXPECT_EQ(screen->getChoice(), 0);
  EXPECT_TRUE(screen->isTouchEnabled());
  EXPECT_TRUE(screen->isKeypadEnabled());
}

TEST_F(LevelScreenTest, NodesSitWhereTheTablesPutThem) {
  levelscreen* screen = build();
  auto& textures = context().textureCache();
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    auto* button = dynamic_cast<engine::Sprite*>(screen->getActivityButton(n));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getPosition(), kButtons[n - 1]);
    EXPECT_EQ(button->getTexture(),
              textures.textureForKey("levelscreen_level" + std::to_string(n) + ".png"));
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_EQ(button->getZOrder(), 0);
  }
  const engine::Vec2 flowers[4] = {{93, 126}, {100, 332}, {963, 48}, {977, 281}};
  for (int f = 1; f <= 4; ++f) {
    EXPECT_EQ(screen->getFlower(f)->getPosition(), flowers[f - 1]);
    EXPECT_EQ(screen->getFlower(f)->getAnchorPoint(), engine::Vec2(0.6f, 0.3f));
  }
  EXPECT_EQ(screen->getBackground()->getPosition(), engine::Vec2(512, 384));
  EXPECT_EQ(screen->getFrame()->getPosition(), engine::Vec2(512, 400));
  EXPECT_EQ(screen->getFrame()->getZOrder(), 1);
  EXPECT_EQ(ScreenKit::particleFile(screen->getSparkle()), "silver_star.plist");
  EXPECT_FALSE(ScreenKit::particleIsActive(screen->getSparkle()));
  EXPECT_EQ(screen->getSparkle()->getZOrder(), 2);
  // Both top buttons start 1000 below their resting height of 703, out of view.
  EXPECT_EQ(screen->getLanguageButton()->getPosition(), engine::Vec2(63, -297));
  EXPECT_EQ(screen->getHomeButton()->getPosition(), engine::Vec2(160, -297));
}

TEST_F(LevelScreenTest, FlowersSwayAfterTheirDelays) {
  levelscreen* screen = build();
  advance(0.2);
  // Flower 2 waits 0.2 s, then takes 1.0 s to reach -10 degrees and 1.0 s to return, so the three
  // checks fall at 0.2, 1.2 and 2.2 s.
  EXPECT_NEAR(screen->getFlower(2)->getRotation(), 0.0f, 1e-4f);
  advance(1.0);
  EXPECT_NEAR(screen->getFlower(2)->getRotation(), -10.0f, 1e-4f);
  advance(1.0);
  EXPECT_NEAR(screen->getFlower(2)->getRotation(), 0.0f, 1e-4f);
  EXPECT_NEAR(screen->getFlower(4)->getRotation(), -5.0f, 0.01f);  // 0.7 s late, halfway back
}

TEST_F(LevelScreenTest, CloudsDriftAcrossAndComeBack) {
  levelscreen* screen = build();
  advance(11.0);
  EXPECT_NEAR(screen->getCloudLeft()->getPositionX(), 1100, 0.01f);
  EXPECT_NEAR(screen->getCloudRight()->getPositionX(), -100, 0.01f);
  EXPECT_EQ(screen->getCloudRight()->getPositionY(), 713);
  // The crossing ends at 11.0 s with the cloud still shown; hiding it is a step of its own and
  // takes one more frame.
  frames(1);
  EXPECT_FALSE(screen->getCloudLeft()->isVisible());
  advance(2.0);
  EXPECT_TRUE(screen->getCloudLeft()->isVisible());
  // The new crossing has run for about one frame: 998 points in 11 s is about 1.5 points a frame,
  // so x is near 103.5.
  EXPECT_NEAR(screen->getCloudLeft()->getPositionX(), 102 + (1100 - 102) / 11.0f / 60.0f, 0.5f);
}

TEST_F(LevelScreenTest, TopButtonsBounceInAndPulse) {
  levelscreen* screen = build();
  // Home pulses after 1.0 s pauses, the language button after 1.2 s.
  advance(1.2);
  EXPECT_FLOAT_EQ(screen->getHomeButton()->getScaleX(), 1.1f);
  EXPECT_FLOAT_EQ(screen->getLanguageButton()->getScaleX(), 1.0f);
  advance(0.2);
  EXPECT_FLOAT_EQ(screen->getLanguageButton()->getScaleX(), 1.1f);
  EXPECT_FLOAT_EQ(screen->getHomeButton()->getScaleX(), 1.0f);
  advance(0.6);
  EXPECT_EQ(screen->getLanguageButton()->getPosition(), engine::Vec2(63, 703));
  EXPECT_EQ(screen->getHomeButton()->getPosition(), engine::Vec2(160, 703));
}

TEST_F(LevelScreenTest, ActivityTapSparklesLocksAndStartsAfterOneSecond) {
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    // Builds a fresh screen for each button, replacing whatever scene the previous turn ended in,
    // since a choice locks the screen it was made on.
    levelscreen* screen = settled();
    // Marks where this tap's host calls begin, so that an earlier hideMore cannot satisfy the
    // search below.
    const std::size_t callsBefore = hostCalls().size();
    tap(kButtons[n - 1]);
    EXPECT_EQ(screen->getChoice(), n);
    EXPECT_EQ(effectFilesPlayed().back(), "SPARKLE.mp3");
    EXPECT_FALSE(screen->isTouchEnabled());
    EXPECT_EQ(screen->getSparkle()->getPosition(), kSparkles[n - 1]);
    EXPECT_TRUE(ScreenKit::particleIsActive(screen->getSparkle()));
    advance(0.2);
    EXPECT_FLOAT_EQ(screen->getActivityButton(n)->getScaleX(), 1.1f);
    advance(0.2);
    EXPECT_FLOAT_EQ(screen->getActivityButton(n)->getScaleX(), 1.0f);
    // The three waits add up to the 1.0 s between tap and start; the extra frame lets the scene
    // change happen.
    advance(0.6);
    frames(1);
    if (levelscreen::isActivityAvailable(n)) {
      // The activity's own set-up may call the host after that (nail art: multi-touch on).
      const auto calls = hostCalls();
      EXPECT_NE(
          std::find(calls.begin() + std::ptrdiff_t(callsBefore), calls.end(), "host hideMore"),
          calls.end());
      EXPECT_NE(runningLayerName(), "levelscreen");
    } else {
      EXPECT_EQ(runningLayerName(), "levelscreen");
      EXPECT_TRUE(logContains("activity " + std::to_string(n) + " is not built yet"));
      // With no activity to go to, the screen stays and must unlock itself, or the player would be
      // stuck on it.
      advance(1.0);
      EXPECT_TRUE(screen->isTouchEnabled());
    }
  }
}

TEST_F(LevelScreenTest, OnlyOneActivityPerVisit) {
  levelscreen* screen = settled();
  tap(kButtons[1]);
  advance(0.3);
  // Both taps fall inside the lock, 0.3 s after the first one, so neither the choice nor the
  // sounds may change.
  tap(kButtons[2]);
  tap(kHome);
  EXPECT_EQ(screen->getChoice(), 2);
  const auto files = effectFilesPlayed();
  EXPECT_EQ(std::count(files.begin(), files.end(), "SPARKLE.mp3"), 1);
  EXPECT_EQ(std::count(files.begin(), files.end(), "other buttonNW.mp3"), 0);
}

TEST_F(LevelScreenTest, WaterShootingStartsFromButtonOne) {
  if (!levelscreen::isActivityAvailable(1)) GTEST_SKIP() << "water shooting not in this build";
  settled();
  tap(kButtons[0]);
  advance(1.0);
  frames(1);
  EXPECT_EQ(runningLayerName(), "Phase1_WaterShooting");
}

TEST_F(LevelScreenTest, HomeGoesToTheMainScreenAtOnce) {
  settled();
  tap(kHome);
  EXPECT_EQ(effectFilesPlayed().back(), "other buttonNW.mp3");
  frames(1);
  EXPECT_EQ(runningLayerName(), "mainscreen");
}

TEST_F(LevelScreenTest, BackKeyReturnsToTheMainScreen) {
  levelscreen* screen = settled();
  back();
  // The keypad goes off within the key press itself, before the frame that swaps the scenes.
  EXPECT_FALSE(screen->isKeypadEnabled());
  frames(1);
  EXPECT_EQ(runningLayerName(), "mainscreen");
}

TEST_F(LevelScreenTest, EveryVisitAsksForANewInterstitial) {
  settled();
  tap(kHome);
  frames(1);
  // Lets the main screen finish its entry, so that play is in place when tapped.
  advance(2.4);
  tap({529, 340});  // play
  advance(1.0);
  frames(1);
  ASSERT_EQ(runningLayerName(), "levelscreen");
  // settled cleared the request of the first visit, so this one belongs to the second.
  EXPECT_EQ(eventsOf("host showInterstitialAd").size(), 1u);
  back();
  frames(1);
  advance(2.4);
  tap({529, 340});
  advance(1.0);
  frames(1);
  EXPECT_EQ(eventsOf("host showInterstitialAd").size(), 2u);
}

TEST_F(LevelScreenTest, UnknownChoiceStartsNothing) {
  levelscreen* screen = settled();
  // Calls the start step directly with no button tapped, so the choice is still 0.
  screen->scene_replace();
  frames(1);
  EXPECT_EQ(runningLayerName(), "levelscreen");
  EXPECT_TRUE(hostCalls().empty());
}

}  // namespace
