// Input storms on every screen: many fingers in one frame, the back key during every transition
// and touch lock, the app sent to the background mid-transition and mid-save. Each request
// changes the scene once, and nothing keeps running for a node that has left the scene.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "AppDelegate.h"
#include "GameState.h"
#include "GameTest.h"
#include "KIDS_EATVIEW.h"
#include "KIDS_PANVIEW.h"
#include "LanguageSelection.h"
#include "MakeUp_view.h"
#include "NailArtView.h"
#include "NailArtView_Fingar.h"
#include "NailPhotos.h"
#include "Navigation.h"
#include "Phase1_WaterShooting.h"
#include "Phase2_SpaView.h"
#include "ScreenBase.h"
#include "SettingsKeys.h"
#include "dressup_view.h"
#include "input/TouchDispatcher.h"
#include "levelscreen.h"
#include "mainscreen.h"
#include "platform/FileUtils.h"
#include "platform/PngDecoder.h"
#include "platform/SettingsStore.h"
#include "scene/ActionManager.h"

namespace {

using gametest::GameTest;

struct ScreenCase {
  const char* name;
  Navigation::SceneFactory factory;
  bool opensLocked;  // its touches are locked for a while as it opens
};

const ScreenCase kScreens[] = {
    {"mainscreen", &mainscreen::scene, false},
    {"levelscreen", &levelscreen::scene, false},
    {"Phase1_WaterShooting", &Phase1_WaterShooting::scene, true},
    {"Phase2_SpaView", &Phase2_SpaView::scene, false},
    {"MakeUp_view", &MakeUp_view::scene, true},
    {"dressup_view", &dressup_view::scene, false},
    {"NailArtView", &NailArtView::scene, false},
    {"NailArtView_Fingar", &NailArtView_Fingar::scene, false},
    {"KIDS_PANVIEW", &KIDS_PANVIEW::scene, true},
    {"KIDS_EATVIEW", &KIDS_EATVIEW::scene, true},
};

constexpr int kFingers = 10;
// Seconds after a screen enters in which it opens (intro slides, first touch locks): the back
// key is tried at every quarter second of it.
constexpr double kOpeningSeconds = 12.0;
constexpr double kBackStep = 0.25;
constexpr double kSettle = 1.5;

class InputStormTest : public GameTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    bootToMainScreen();
    whichNail = 2;
    director().setSceneObserver([this](engine::Scene*) { ++scenesEntered; });
    context().touchDispatcher().setMultipleTouchEnabled(true);
  }

  unsigned requests() const {
    return const_cast<InputStormTest*>(this)->director().getSceneRequests();
  }

  void enter() {
    runScene(GetParam().factory());
    ASSERT_EQ(runningLayerName(), GetParam().name);
  }

  // Every finger in one event, at seeded points (half of them on the screen's buttons' rows).
  void storm(std::mt19937& rng) {
    std::vector<int> ids;
    std::vector<engine::Vec2> points;
    for (int i = 0; i < kFingers; ++i) {
      ids.push_back(i);
      points.push_back(view(randomPoint(rng)));
    }
    director().handleTouchesBegin(ids, points);
    for (auto& p : points) p = p + engine::Vec2{float(rng() % 41) - 20, float(rng() % 41) - 20};
    director().handleTouchesMove(ids, points);
    if (rng() % 4 == 0) {
      director().handleTouchesCancel(ids, points);
    } else {
      director().handleTouchesEnd(ids, points);
    }
  }

  static engine::Vec2 randomPoint(std::mt19937& rng) {
    return {float(rng() % 1024), float(rng() % 768)};
  }
  static engine::Vec2 view(engine::Vec2 design) { return {design.x, 768 - design.y}; }

  // Once no change is pending, what the old scenes ran has ended with them.
  void expectNothingLeftBehind(const char* when) {
    if (director().isSceneChangePending() || director().isInTransition()) return;
    EXPECT_EQ(context().actionManager().actionsOnStoppedTargets(), 0u)
        << when << " on " << runningLayerName();
    EXPECT_EQ(context().scheduler().callbacksOnStoppedTargets(), 0u)
        << when << " on " << runningLayerName();
  }

  unsigned scenesEntered = 0;
};

// Ten fingers lifted together once lifted two language buttons at once: two picks, two changes.
TEST_P(InputStormTest, TenFingersAndBackKeysInOneFrameAskForOneChangeAtMost) {
  enter();
  if (HasFatalFailure()) return;
  std::mt19937 rng(0x5707u);
  for (int frame = 0; frame < 600; ++frame) {
    const unsigned before = requests();
    storm(rng);
    // Now and then a burst of back keys in the same frame, often inside a touch lock.
    if (rng() % 8 == 0) {
      for (int i = 0; i < 3; ++i) back();
    }
    EXPECT_LE(requests() - before, 1u) << "frame " << frame << " on " << runningLayerName();
    frames(1);
    ASSERT_NE(runningScene(), nullptr);
    expectNothingLeftBehind("after a storm");
    if (HasFailure()) return;
  }
}

// The back key at every moment of the opening (its slides and touch locks), pressed in bursts:
// one change, to where the first press leads, and the screen left behind ends all it ran.
TEST_P(InputStormTest, BackKeysDuringTheOpeningChangeTheSceneOnce) {
  int pressesInALock = 0;
  for (double at = 0.0; at < kOpeningSeconds; at += kBackStep) {
    enter();
    if (HasFatalFailure()) return;
    advance(at);
    if (auto* screen = runningLayer<ScreenBase>()) {
      if (!screen->isTouchEnabled() || screen->isTouchUnlockPending()) ++pressesInALock;
    }
    // Bursts of five in a frame, for five frames: each burst asks once at most.
    for (int burst = 0; burst < 5; ++burst) {
      const unsigned asked = requests();
      for (int i = 0; i < 5; ++i) back();
      EXPECT_LE(requests() - asked, 1u) << "back at " << at << " s, burst " << burst;
      frames(1);
    }
    advance(kSettle);
    expectNothingLeftBehind("after back");
    if (HasFailure()) return;
  }
  if (GetParam().opensLocked) {
    EXPECT_GT(pressesInALock, 0) << "no press fell in a touch lock";
  }
}

// The screen slides in over a second; back keys, touch storms and a trip to the background
// during the slide change nothing: the slide ends on the screen, once.
TEST_P(InputStormTest, ASlideInIgnoresBackKeysTouchesAndABackgroundTrip) {
  runScene(levelscreen::scene());
  std::mt19937 rng(0xB0Bu);
  const unsigned asked = requests();
  const unsigned entered = scenesEntered;
  ASSERT_TRUE(Navigation::replaceWith(GetParam().factory, GetParam().name, 1.0f));
  // Until the slide is over (the screen then takes keys and touches as its own).
  for (int frame = 0;
       frame < 200 && (director().isSceneChangePending() || director().isInTransition()); ++frame) {
    back();
    storm(rng);
    if (frame == 20) {
      app()->applicationDidEnterBackground();
      advance(0.5);
      app()->applicationWillEnterForeground();
    }
    frames(1);
  }
  EXPECT_EQ(requests() - asked, 1u);
  EXPECT_EQ(scenesEntered - entered, 1u);
  EXPECT_EQ(runningLayerName(), GetParam().name);
  EXPECT_FALSE(director().isInTransition());
  expectNothingLeftBehind("after the slide");
}

INSTANTIATE_TEST_SUITE_P(Screens, InputStormTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

// Saves with the app sent away in the same frame.
class SaveStormTest : public GameTest {};

TEST_F(SaveStormTest, NailPicturesSavedJustBeforeABackgroundTripAreWholeAndChangeOnce) {
  bootToMainScreen();
  whichNail = 3;
  runScene(NailArtView_Fingar::scene());
  context().touchDispatcher().setMultipleTouchEnabled(true);
  advance(2.0);
  const unsigned asked = director().getSceneRequests();
  tap({448, 690});  // apply to all fingers: five pictures written, then the nail art screen
  app()->applicationDidEnterBackground();
  for (int i = 0; i < 5; ++i) {
    back();
    tap({448, 690});
    frames(1);
  }
  app()->applicationWillEnterForeground();
  back();
  frames(2);
  EXPECT_EQ(director().getSceneRequests() - asked, 1u);
  EXPECT_EQ(runningLayerName(), "NailArtView");
  for (int finger = 1; finger <= NailPhotos::kFingers; ++finger) {
    engine::Image picture;
    std::string reason;
    const auto bytes = engine::FileUtils::readFile(NailPhotos::path(finger));
    ASSERT_TRUE(bytes) << finger;
    EXPECT_TRUE(engine::PngDecoder::decode(*bytes, picture, reason)) << finger << " " << reason;
    EXPECT_EQ(picture.width, 1024) << finger;
  }
}

TEST_F(SaveStormTest, ALanguagePickJustBeforeABackgroundTripIsStoredWholeAndChangesOnce) {
  bootToMainScreen();
  advance(2.4);
  tap({63, 703});
  ASSERT_NE(lang, nullptr);
  const engine::Vec2 french = LanguageSelection::screenPointOf(lang->getLanguageItem(3));
  const unsigned asked = director().getSceneRequests();
  tap(french);  // stored and flushed, then the main screen again
  app()->applicationDidEnterBackground();
  for (int i = 0; i < 5; ++i) {
    back();
    tap(french);
    frames(1);
  }
  app()->applicationWillEnterForeground();
  frames(2);
  EXPECT_EQ(director().getSceneRequests() - asked, 1u);
  EXPECT_EQ(runningLayerName(), "mainscreen");
  const engine::SettingsStore reread(writableDirectory());
  EXPECT_TRUE(reread.getBoolForKey(SettingsKeys::kIsLocalAppLanguage));
  EXPECT_EQ(reread.getIntegerForKey(SettingsKeys::kMyMultiLanguageID, -1), 3);
}

}  // namespace
