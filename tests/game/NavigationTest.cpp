#include <gtest/gtest.h>

#include "GameTest.h"
#include "Navigation.h"
#include "scene/Scene.h"

namespace {

using gametest::GameTest;

class NavigationTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    runScene(engine::Scene::create());
    start = runningScene();
    clearLog();
  }
  // Whether the running scene is still the one the test began with.
  bool stayed() {
    frames(2);
    return runningScene() == start;
  }
  engine::Scene* start = nullptr;
};

engine::RefPtr<engine::Scene> brokenScene() { return nullptr; }

engine::Scene* built = nullptr;
engine::RefPtr<engine::Scene> recordedScene() {
  engine::RefPtr<engine::Scene> scene = engine::Scene::create();
  built = scene.get();
  return scene;
}

TEST_F(NavigationTest, EveryActivityNumberStartsItsSceneOrSaysItIsNotBuilt) {
  for (int n = 1; n <= Navigation::kActivityCount; ++n) {
    SCOPED_TRACE(n);
    runScene(engine::Scene::create());
    start = runningScene();
    clearLog();
    const bool started = Navigation::startActivity(n);
    EXPECT_EQ(started, Navigation::isActivityBuilt(n));
    EXPECT_EQ(stayed(), !started);
    EXPECT_EQ(logContains("activity " + std::to_string(n) + " is not built yet"), !started);
  }
  EXPECT_TRUE(Navigation::isActivityBuilt(1));
}

TEST_F(NavigationTest, NumbersOutsideTheButtonsDoNothing) {
  for (int n : {0, 7, -1}) {
    EXPECT_FALSE(Navigation::startActivity(n));
    EXPECT_FALSE(Navigation::isActivityBuilt(n));
  }
  EXPECT_TRUE(stayed());
  EXPECT_TRUE(logLines().empty());
}

TEST_F(NavigationTest, TheNavigationScreensAreReached) {
  EXPECT_TRUE(Navigation::toMainScreen());
  frames(2);
  EXPECT_EQ(runningLayerName(), "mainscreen");
  EXPECT_TRUE(Navigation::toActivitySelection());
  frames(2);
  EXPECT_EQ(runningLayerName(), "levelscreen");
}

TEST_F(NavigationTest, APartyTableNotBuiltYetKeepsTheKitchen) {
  if (Navigation::isPartyTableBuilt()) GTEST_SKIP() << "the party table is built";
  EXPECT_FALSE(Navigation::toPartyTable());
  EXPECT_TRUE(stayed());
  EXPECT_TRUE(logContains("the party table is not built yet"));
}

TEST_F(NavigationTest, ASceneThatCannotBeBuiltIsReportedAndTheCurrentOneStays) {
  EXPECT_FALSE(Navigation::replaceWith(&brokenScene, "broken"));
  EXPECT_FALSE(Navigation::replaceWith(nullptr, "missing"));
  EXPECT_TRUE(stayed());
  EXPECT_TRUE(logContains("scene broken could not be built"));
  EXPECT_TRUE(logContains("scene missing could not be built"));
}

TEST_F(NavigationTest, ASlideShowsTheNewSceneAfterItsTime) {
  ASSERT_TRUE(Navigation::replaceWith(&recordedScene, "slid", 1.0f));
  frames(2);
  EXPECT_NE(runningScene(), built);
  advance(1.1);
  EXPECT_EQ(runningScene(), built);
}

}  // namespace
