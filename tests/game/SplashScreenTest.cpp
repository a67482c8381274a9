/*
 * Runs the splash as the current scene and checks what it shows, what it loads meanwhile and when
 * it gives way to the main screen. The change needs both 1.5 s and the arrival of the files, which
 * tests hold back with setAssetsArriving. Until then idle frames fill the texture cache that the
 * main screen draws from.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameTest.h"
#include "SplashScreen.h"
#include "mainscreen.h"
#include "platform/FileUtils.h"
#include "platform/TextureCache.h"
#include "scene/Sprite.h"

namespace {

using gametest::GameTest;

class SplashScreenTest : public GameTest {};

TEST_F(SplashScreenTest, ShowsTheLogoAndHidesTheMoreButton) {
  runScene(SplashScreen::scene());
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"host hideMore"});
  EXPECT_TRUE(eventsOf("analytics").empty());
  auto* splash = runningLayer<SplashScreen>();
  ASSERT_NE(splash, nullptr);
  ASSERT_EQ(splash->getChildren().size(), 1u);
  auto* logo = dynamic_cast<engine::Sprite*>(splash->getChildren().front().get());
  ASSERT_NE(logo, nullptr);
  EXPECT_FALSE(logo->isPlaceholder());
  EXPECT_EQ(logo->getPosition(), engine::Vec2(512, 384));
  EXPECT_TRUE(splash->isTouchEnabled());
}

TEST_F(SplashScreenTest, HandsOverToTheMainScreenAfterOneAndAHalfSeconds) {
  runScene(SplashScreen::scene());
  // Stops one frame short of 1.5 s. The next frame reaches the limit with the splash still
  // running, and the one after shows the new scene.
  advance(1.5 - 1.0 / 60.0);
  frames(1);
  EXPECT_EQ(runningLayerName(), "SplashScreen");
  frames(1);
  EXPECT_EQ(runningLayerName(), "mainscreen");
}

// The browser build fetches all but the splash's files after the launch.
TEST_F(SplashScreenTest, WaitsForFilesStillArrivingWithOneLogLine) {
  context().files().setAssetsArriving(true);
  runScene(SplashScreen::scene());
  advance(1.5);
  // The splash is now 3 s overdue, yet the waiting line may stand in the log only once.
  advance(3.0);
  EXPECT_EQ(runningLayerName(), "SplashScreen");
  const std::string waiting = "Splash: waiting for the game's files before the main screen";
  const std::vector<std::string> lines = logLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), waiting), 1);
  context().files().setAssetsArriving(false);
  frames(2);  // the check, then the scene change
  EXPECT_EQ(runningLayerName(), "mainscreen");
  advance(1.0);
  EXPECT_EQ(runningLayerName(), "mainscreen");
}

// Its idle frames decode the main screen's pictures, one a frame: not its first frame, nothing
// while the files are still arriving; the main screen then shows those very textures.
class SplashAheadTest : public SplashScreenTest {
 protected:
  // Counts the pictures that have a texture in the cache; each comparison adds 0 or 1.
  std::size_t cached() {
    std::size_t n = 0;
    for (const std::string& file : pictures)
      n += context().textureCache().textureForKey(file) != nullptr;
    return n;
  }
  const std::vector<std::string> pictures = mainscreen::pictureFiles();
};

TEST_F(SplashAheadTest, DecodesTheMainScreensPicturesInItsIdleFrames) {
  ASSERT_GE(pictures.size(), 5u);
  runScene(SplashScreen::scene());
  frames(1);
  EXPECT_EQ(cached(), 0u);
  // The first frame decoded nothing, so one picture a frame needs as many further frames as there
  // are pictures.
  frames(static_cast<int>(pictures.size()));
  EXPECT_EQ(cached(), pictures.size());
  // Taken before the change of scene, so the comparison of pointers at the end shows that the
  // texture was reused and not decoded again.
  const engine::Texture2D* background = context().textureCache().textureForKey(pictures.front());
  advance(1.5);
  ASSERT_EQ(runningLayerName(), "mainscreen");
  auto* sprite = dynamic_cast<engine::Sprite*>(runningLayer<mainscreen>()->getBackground());
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getTexture(), background);
}

TEST_F(SplashAheadTest, DecodesNothingWhileTheFilesAreArriving) {
  context().files().setAssetsArriving(true);
  runScene(SplashScreen::scene());
  // Leaves half a second, 30 frames at 60 a second, before the splash would hand over.
  advance(1.0);
  EXPECT_EQ(cached(), 0u);
  context().files().setAssetsArriving(false);
  frames(static_cast<int>(pictures.size()));
  EXPECT_EQ(cached(), pictures.size());
}

TEST_F(SplashScreenTest, TouchesDoNothing) {
  runScene(SplashScreen::scene());
  tap({512, 384});
  back();
  // The single call comes from the start of the splash; the tap and the back key add none.
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"host hideMore"});
  EXPECT_TRUE(effectFilesPlayed().empty());
}

}  // namespace
