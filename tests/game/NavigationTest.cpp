/*
 * Checks how one running scene gives way to another, by activity number, by named screen or by a
 * builder function passed to replaceWith(). Each test begins on an empty scene held in start, and
 * stayed() tells two frames later whether it is still running. A refused change returns false and
 * leaves that scene in place. The builders are plain functions without captures, so what they saw
 * comes back through the globals built and unusedAtBuild.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GameTest.h"
#include "Navigation.h"
#include "platform/TextureCache.h"
#include "scene/EngineContext.h"
#include "scene/Scene.h"

namespace {

using gametest::GameTest;

class NavigationTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    runScene(engine::Scene::create());
    start = runningScene();
    // Cleared last, so lines logged while the fixture was set up do not count in a test that
    // expects an empty log.
    clearLog();
  }
  // Whether the running scene is still the one the test began with.
  bool stayed() {
    // The frames run first so that a replacement already asked for can take effect; an immediate
    // comparison could miss it.
    frames(2);
    return runningScene() == start;
  }
  engine::Scene* start = nullptr;
};

engine::RefPtr<engine::Scene> brokenScene() { return nullptr; }

// A borrowed pointer, used just to compare addresses with the running scene.
engine::Scene* built = nullptr;
engine::RefPtr<engine::Scene> recordedScene() {
  engine::RefPtr<engine::Scene> scene = engine::Scene::create();
  built = scene.get();
  return scene;
}

std::size_t unusedAtBuild = 0;
engine::RefPtr<engine::Scene> sceneNotingUnusedPictures() {
  // Measured inside the builder, because the trimming has to be finished before the next screen
  // starts to load its own pictures.
  unusedAtBuild = engine::EngineContext::current()->textureCache().unusedBytes();
  return engine::Scene::create();
}

// Whole-screen pictures a screen caches while it plays (saved nails) must not pile up beside the
// next screen's: the oldest go before it builds, the newest stay for it.
TEST_F(NavigationTest, PicturesCachedWhileAScreenPlayedAreTrimmedBeforeTheNextBuilds) {
  engine::TextureCache& textures = context().textureCache();
  // One picture takes 2900 × 2900 × 4 = 33,640,000 bytes and the pair 67,280,000, so dropping the
  // older one is enough to get under the budget.
  constexpr int kSide = 2900;  // two of these are a little over the budget
  for (const char* key : {"older", "newer"}) {
    // Nobody here keeps the texture, so both count as unused straight away. The order of the keys
    // decides which one is the oldest.
    textures.addImage(key, engine::Image{kSide, kSide, std::vector<std::uint32_t>(kSide * kSide)});
  }
  ASSERT_GT(textures.unusedBytes(), engine::TextureCache::kUnusedBudgetBytes);
  ASSERT_TRUE(Navigation::replaceWith(&sceneNotingUnusedPictures, "noting"));
  EXPECT_LE(unusedAtBuild, engine::TextureCache::kUnusedBudgetBytes);
  EXPECT_EQ(textures.textureForKey("older"), nullptr);
  EXPECT_NE(textures.textureForKey("newer"), nullptr);
}

TEST_F(NavigationTest, EveryActivityNumberStartsItsSceneOrSaysItIsNotBuilt) {
  for (int n = 1; n <= Navigation::kActivityCount; ++n) {
    SCOPED_TRACE(n);
    // An activity that started has replaced the previous scene, so each round needs a fresh one to
    // compare with.
    runScene(engine::Scene::create());
    start = runningScene();
    clearLog();
    const bool started = Navigation::startActivity(n);
    EXPECT_EQ(started, Navigation::isActivityBuilt(n));
    // There are two outcomes and no mixture: started and the scene changed, or refused with the
    // scene kept and a line logged.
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
  // A number outside the range is refused silently, unlike an activity that is merely not built.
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
  // A null function must be caught before it is called, and is reported in the same way as a
  // builder that returns no scene.
  EXPECT_FALSE(Navigation::replaceWith(nullptr, "missing"));
  EXPECT_TRUE(stayed());
  EXPECT_TRUE(logContains("scene broken could not be built"));
  EXPECT_TRUE(logContains("scene missing could not be built"));
}

TEST_F(NavigationTest, ASlideShowsTheNewSceneAfterItsTime) {
  ASSERT_TRUE(Navigation::replaceWith(&recordedScene, "slid", 1.0f));
  frames(2);
  // During the slide the new scene is not yet the running one, even though replaceWith() has
  // already returned true. After 1.1 seconds the one-second slide is over and it is.
  EXPECT_NE(runningScene(), built);
  advance(1.1);
  EXPECT_EQ(runningScene(), built);
}

}  // namespace
