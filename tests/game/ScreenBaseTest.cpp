/*
 * Runs a minimal screen to check what its base class provides: building, timed touch locks, touch
 * logging, the setting panel and the back key. Most tests call run(), which makes the probe's
 * scene the running one and returns its layer, then send input or move time on and read the
 * layer's state. The build-failure switch is static and would leak into later tests, so the
 * fixture clears it in TearDown.
 */
#include <gtest/gtest.h>

#include "GameState.h"
#include "GameTest.h"
#include "Screen.h"
#include "SettingPanel.h"
#include "levelscreen.h"

namespace {

using gametest::GameTest;

// A screen of the kit with nothing of its own; `failBuild` makes init() fail.
class ProbeScreen : public Screen<ProbeScreen> {
 public:
  // create() and scene() take no arguments, so a test asks for failure through this flag, which
  // init() reads when it returns.
  static inline bool failBuild = false;

  using ScreenBase::addSettingPanel;
  using ScreenBase::logTouchEnd;
  using ScreenBase::playClick;
  using ScreenBase::recordTouch;

  void touchesBegan(const engine::TouchSet& touches) override { recordTouch(touches); }
  void touchesEnded(const engine::TouchSet& touches) override { logTouchEnd(touches); }
  std::string className() const override { return "ProbeScreen"; }

 private:
  friend class Screen<ProbeScreen>;
  ProbeScreen() = default;
  bool init() {
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return !failBuild;
  }
};

class ScreenBaseTest : public GameTest {
 protected:
  void TearDown() override {
    ProbeScreen::failBuild = false;
    GameTest::TearDown();
  }
  ProbeScreen* run() {
    runScene(ProbeScreen::scene());
    return runningLayer<ProbeScreen>();
  }
};

TEST_F(ScreenBaseTest, SceneHoldsANewLayerOrNothingWhenItCannotBeBuilt) {
  ASSERT_NE(run(), nullptr);
  ProbeScreen::failBuild = true;
  EXPECT_EQ(ProbeScreen::create(), nullptr);
  EXPECT_EQ(ProbeScreen::scene(), nullptr);
}

// The first unlock is due at 2.0 s. Had the second call, made at 1.0 s, replaced it, touches would
// stay off until 6.0 s instead of returning by 2.01 s.
TEST_F(ScreenBaseTest, ALockEndsAtItsTimeAndAPendingUnlockKeepsIt) {
  ProbeScreen* screen = run();
  screen->lockTouches(2.0f);
  EXPECT_FALSE(screen->isTouchEnabled());
  EXPECT_TRUE(screen->isTouchUnlockPending());
  advance(1.0);
  screen->lockTouches(5.0f);  // the pending unlock keeps its time
  advance(1.01);
  EXPECT_TRUE(screen->isTouchEnabled());
  EXPECT_FALSE(screen->isTouchUnlockPending());
}

TEST_F(ScreenBaseTest, ARelockOutlastsThePendingUnlock) {
  ProbeScreen* screen = run();
  screen->lockTouches(1.0f);
  screen->relockTouches(3.0f);
  // At 2.0 s the first unlock time (1.0 s) has passed but the relock's (3.0 s) has not.
  advance(2.0);
  EXPECT_FALSE(screen->isTouchEnabled());
  advance(1.01);
  EXPECT_TRUE(screen->isTouchEnabled());
  screen->lockTouches(1.0f);
  screen->cancelTouchUnlock();
  advance(2.0);
  EXPECT_FALSE(screen->isTouchEnabled());
}

TEST_F(ScreenBaseTest, TouchesAreRecordedInTheLayerAndLoggedAtTheirEnd) {
  ProbeScreen* screen = run();
  clearLog();
  tap({100, 200});
  EXPECT_EQ(screen->getTouchPoint(), engine::Vec2(100, 200));
  // Either vertical direction is accepted: 768 - 200 = 568.
  EXPECT_TRUE(logContains("ccp(POSX*100,POSY*568)") || logContains("ccp(POSX*100,POSY*200)"));
  EXPECT_TRUE(logContains(std::string(44, '=')));
  // An empty touch set has no point to record, so the result is false.
  EXPECT_FALSE(screen->recordTouch({}));
}

TEST_F(ScreenBaseTest, TheSettingPanelIsAddedAtItsDepthShownOrHidden) {
  ProbeScreen* screen = run();
  SettingPanel* panel = screen->addSettingPanel(5000, true);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(screen->getSettingPanel(), panel);
  EXPECT_EQ(panel->getZOrder(), 5000);
  EXPECT_FALSE(panel->getSettingsButton()->isVisible());
}

TEST_F(ScreenBaseTest, TheBackKeyStopsEffectsAndReturnsToTheActivitySelection) {
  ProbeScreen* screen = run();
  const unsigned click = screen->playClick();
  EXPECT_TRUE(audio().isEffectPlaying(click));
  back();
  frames(2);
  EXPECT_FALSE(audio().isEffectPlaying(click));
  EXPECT_EQ(runningLayerName(), "levelscreen");
}

}  // namespace
