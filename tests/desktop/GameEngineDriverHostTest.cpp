// The real game with the desktop host in a JVM (one per process: each test runs alone).
#include <gtest/gtest.h>

#include "DesktopPaths.h"
#include "GameEngineDriver.h"
#include "RecordingObserver.h"
#include "TemporaryDirectory.h"
#include "demoClass.h"

namespace desktop {
namespace {

TEST(GameEngineDriverHostTest, HostCallsAreReportedAndTheMultiTouchSwitchReachesTheTouches) {
  TemporaryDirectory data("vellamoor-driver-host-test");
  GameSettings settings;
  settings.assetDirectory = DesktopPaths::assetDirectory();
  settings.writableDirectory = data.path();
  settings.headless = true;
  GameEngineDriver game(settings);
  RecordingObserver observer;
  game.setObserver(&observer);
  ASSERT_TRUE(game.init(1024, 768));
  EXPECT_TRUE(observer.has("log Player: desktop host running in the JVM"));
  EXPECT_TRUE(observer.has("host hideMore"));
  EXPECT_TRUE(observer.has("analytics setTrackerWithTrackingId UA-00000000-1"));
  EXPECT_FALSE(game.multiTouchEnabled());
  demoClass::setMultiTouchOn(true);  // through the desktop host and back into the game
  EXPECT_TRUE(observer.has("host multitouchon"));
  EXPECT_TRUE(game.multiTouchEnabled());
  demoClass::setMultiTouchOn(false);
  EXPECT_FALSE(game.multiTouchEnabled());
  EXPECT_FALSE(game.exitRequested());
  game.setObserver(nullptr);
}

}  // namespace
}  // namespace desktop
