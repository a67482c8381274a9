// The renderer entry points as the host (or the desktop driver) calls them.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppDelegate.h"
#include "GameEntry.h"
#include "GameState.h"
#include "GameTest.h"
#include "platform/NotificationCenter.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"

namespace {

using gametest::GameTest;

class GameEntryTest : public GameTest {};

TEST_F(GameEntryTest, FirstInitSetsTheFrameAndLaunches) {
  ASSERT_TRUE(boot("en", {1920, 1080}));
  EXPECT_EQ(director().getFrameSize(), engine::Size(1920, 1080));
  EXPECT_NE(app(), nullptr);
  EXPECT_EQ(runningLayerName(), "SplashScreen");
}

TEST_F(GameEntryTest, RecreatedSurfaceOnlyPostsComeToForeground) {
  int posted = 0;
  // Registered before the boot, so a final count of 1 also shows that the first init posted
  // nothing.
  context().notifications().addObserver(this, "event_come_to_foreground", [&] { ++posted; });
  ASSERT_TRUE(boot());
  advance(2.0);
  AppDelegate* first = app();
  engine::Scene* scene = runningScene();
  // Drops the launch's own events, so the empty check below speaks for the second init alone.
  clearEvents();
  EXPECT_TRUE(entry().init(800, 600));
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(app(), first);
  EXPECT_EQ(runningScene(), scene);
  EXPECT_TRUE(events().empty());
  // Still the size given to boot(): the second init's 800 x 600 is not taken over.
  EXPECT_EQ(director().getFrameSize(), engine::Size(1024, 768));
  // The callback holds a reference to the local counter, so it has to go before the test returns.
  context().notifications().removeAllObservers(this);
}

TEST_F(GameEntryTest, RefusesAnEmptySurface) {
  EXPECT_FALSE(entry().init(0, 768));
  EXPECT_FALSE(entry().isStarted());
  EXPECT_TRUE(logContains("refusing a surface of 0 x 768"));
  EXPECT_EQ(runningScene(), nullptr);
}

TEST_F(GameEntryTest, CallsBeforeInitAreIgnored) {
  // The fixture's SetUp does not boot, so the entry has no application yet when these calls
  // arrive.
  entry().drawFrame(1.0f);
  entry().touchesBegin(0, 10, 10);
  entry().touchesEnd(0, 10, 10);
  entry().backKey();
  entry().pause();
  entry().resume();
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(runningScene(), nullptr);
}

TEST_F(GameEntryTest, FramesAndTouchesReachTheGame) {
  ASSERT_TRUE(boot());
  // 91 frames of 1/60 s make about 1.52 s, just past the 1.5 s splash.
  for (int i = 0; i < 91; ++i) entry().drawFrame(1.0f / 60.0f);
  ASSERT_EQ(runningLayerName(), "mainscreen");
  for (int i = 0; i < 150; ++i) entry().drawFrame(1.0f / 60.0f);
  clearEvents();
  // The sound button at (728, 242), in view pixels (y down).
  entry().touchesBegin(3, 728, 768 - 242);
  entry().touchesEnd(3, 728, 768 - 242);
  EXPECT_EQ(Music, 0);
  entry().backKey();
  // Covers both the tap and the back key, as the events were last cleared before the tap: exactly
  // one such call, with no argument after it.
  EXPECT_EQ(eventsOf("host getInstance"), std::vector<std::string>{"host getInstance"});
}

TEST_F(GameEntryTest, DeviceLanguageReachesTheApplication) {
  entry().setDeviceLanguage("de");
  ASSERT_TRUE(entry().init(1024, 768));
  EXPECT_EQ(app()->getCurrentLanguageCode(), "de");
  EXPECT_EQ(app()->getCurrentLanguage(), 10);
  // Changed after the launch this time, and the running application must still report it.
  entry().setDeviceLanguage("ko");
  EXPECT_EQ(app()->getCurrentLanguage(), 29);
}

// Without a context of its own the entry makes one from its options and drops it at shutdown.
TEST(GameEntryOwnContextTest, MakesAndDropsItsContext) {
  // A plain TEST has no fixture to reset the shared state, so it does so itself at both ends.
  resetGameState();
  const std::string writable =
      (std::filesystem::temp_directory_path() / "vellamoor-entry-test").string();
  std::filesystem::create_directories(writable);
  // The same check after the block proves something only if no context was current before it.
  ASSERT_EQ(engine::EngineContext::current(), nullptr);
  {
    vellamoor::GameEntry::Options options;
    options.assetDirectory = VELLAMOOR_ASSET_DIR;
    options.writableDirectory = writable;
    // Lives in the inner block so that its destructor has run before the context is checked again.
    vellamoor::GameEntry game(std::move(options));
    ASSERT_TRUE(game.init(1024, 768));
    ASSERT_NE(game.context(), nullptr);
    game.drawFrame(1.0f / 60.0f);
    EXPECT_NE(game.context()->director().getRunningScene(), nullptr);
  }
  EXPECT_EQ(engine::EngineContext::current(), nullptr);
  std::filesystem::remove_all(writable);
  resetGameState();
}

}  // namespace

TEST_F(GameEntryTest, ThePartyTableSlidesInOnlyOnceTheGameRuns) {
  // The early call must be refused without spoiling the boot that follows.
  EXPECT_FALSE(entry().startPartyTable());
  ASSERT_TRUE(boot());
  EXPECT_TRUE(entry().startPartyTable());
  advance(1.1);  // the slide
  EXPECT_EQ(runningLayerName(), "KIDS_EATVIEW");
}
