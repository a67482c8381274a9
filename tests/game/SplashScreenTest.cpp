#include <gtest/gtest.h>

#include "GameTest.h"
#include "SplashScreen.h"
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
  advance(1.5 - 1.0 / 60.0);
  frames(1);
  EXPECT_EQ(runningLayerName(), "SplashScreen");
  frames(1);
  EXPECT_EQ(runningLayerName(), "mainscreen");
}

TEST_F(SplashScreenTest, TouchesDoNothing) {
  runScene(SplashScreen::scene());
  tap({512, 384});
  back();
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"host hideMore"});
  EXPECT_TRUE(effectFilesPlayed().empty());
}

}  // namespace
