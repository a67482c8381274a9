// A minute of random taps, drags and back keys from each navigation screen: nothing crashes, one
// scene runs at a time and the popup flag matches what is on screen.
#include <gtest/gtest.h>

#include <random>

#include "GameState.h"
#include "GameTest.h"
#include "LanguageSelection.h"
#include "levelscreen.h"
#include "mainscreen.h"

namespace {

using gametest::GameTest;

// The order matters beyond naming: the numeric value is added to the random seed, so moving an
// entry changes the walk it gets.
enum class Start { Splash, MainScreen, Popup, LevelScreen };

// Points worth hitting more often than chance would: every button of the four screens.
constexpr engine::Vec2 kHotSpots[] = {
    {529, 340}, {531, 650}, {728, 242}, {63, 703},  {160, 703}, {880, 691}, {269, 594}, {440, 594},
    {605, 594}, {765, 594}, {269, 393}, {440, 393}, {605, 393}, {765, 393}, {269, 201}, {440, 201},
    {605, 201}, {323, 492}, {534, 504}, {737, 484}, {313, 229}, {532, 228}, {739, 229}, {512, 384}};

class NavigationRandomInputTest : public GameTest, public ::testing::WithParamInterface<Start> {
 protected:
  // The seed is fixed, so a failing walk can be run again, and the parameter adds 0 to 3 to give
  // each start screen its own walk.
  std::mt19937 rng{20240607u + static_cast<unsigned>(GetParam())};

  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  // Two points in three are hot spots. The rest are spread evenly from 20 units outside the 1024
  // by 768 screen on each side, so touches beyond the edges occur too.
  engine::Vec2 somePoint() {
    if (rng() % 3 != 0) return kHotSpots[rng() % std::size(kHotSpots)];
    return {uniform(-20, 1044), uniform(-20, 788)};
  }

  // A failed assertion leaves just this function, which is why the test asks HasFatalFailure()
  // right after calling it.
  void start() {
    switch (GetParam()) {
      case Start::Splash:
        ASSERT_TRUE(boot());
        break;
      case Start::MainScreen:
        runScene(mainscreen::scene());
        break;
      case Start::Popup:
        runScene(mainscreen::scene());
        advance(2.4);
        tap({63, 703});
        ASSERT_TRUE(isMultiLanguagePopupOpen);
        break;
      case Start::LevelScreen:
        runScene(levelscreen::scene());
        break;
    }
  }

  // Activities are not part of this walk: one that was entered hands back to the hub.
  void leaveActivities() {
    const std::string name = runningLayerName();
    if (name != "SplashScreen" && name != "mainscreen" && name != "levelscreen") {
      runScene(levelscreen::scene());
    }
  }

  void checkInvariants() {
    engine::Scene* scene = runningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildren().size(), 1u);
    engine::Node* layer = scene->getChildren().front().get();
    int popupsOnScreen = 0;
    for (const auto& child : layer->getChildren()) {
      auto* popup = dynamic_cast<LanguageSelection*>(child.get());
      // A closed popup may remain a child of the layer, moved to its closed position, so an open
      // one is recognised by where it is and not by being there.
      if (popup && popup->getPosition() != LanguageSelection::kClosedPosition) ++popupsOnScreen;
    }
    ASSERT_LE(popupsOnScreen, 1);
    ASSERT_EQ(isMultiLanguagePopupOpen, popupsOnScreen == 1) << "on " << layer->className();
  }

  void randomStep() {
    // One step in ten is the back key, two are drags and the other seven are taps.
    switch (rng() % 10) {
      case 0:
        back();
        break;
      case 1:
      case 2:
        drag(somePoint(), somePoint(), uniform(0.05f, 0.5f));
        break;
      default:
        tap(somePoint());
        break;
    }
  }
};

TEST_P(NavigationRandomInputTest, AMinuteOfRandomInput) {
  start();
  if (HasFatalFailure()) return;
  const int totalFrames = 60 * 60;
  int frame = 0;
  while (frame < totalFrames) {
    randomStep();
    const int wait = 1 + static_cast<int>(rng() % 40);
    // The total is tested here as well, so the last wait ends at exactly 3600 frames instead of
    // running over. The checks run after each single frame, to catch a state that is wrong just
    // briefly.
    for (int i = 0; i < wait && frame < totalFrames; ++i, ++frame) {
      frames(1);
      checkInvariants();
      if (HasFatalFailure()) return;
    }
    leaveActivities();
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, NavigationRandomInputTest,
                         ::testing::Values(Start::Splash, Start::MainScreen, Start::Popup,
                                           Start::LevelScreen));

}  // namespace
