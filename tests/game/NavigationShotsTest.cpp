// Pictures of the navigation screens for a person to look at: written only when
// VELLAMOOR_SHOT_DIR names a folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "GameState.h"
#include "GameTest.h"
#include "core/Image.h"
#include "render/Screenshot.h"

namespace {

class NavigationShotsTest : public gametest::GameTest {
 protected:
  // Saves the frame as last drawn, so the test runs frames after a change before it calls this. An
  // empty frame fails instead of writing a file.
  void shoot(const std::string& name) {
    const engine::Image& frame = entry().frame();
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(engine::Screenshot::save(frame, directory_ + "/" + name + ".png"));
  }
  void SetUp() override {
    const char* dir = std::getenv("VELLAMOOR_SHOT_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "set VELLAMOOR_SHOT_DIR to write the pictures";
    directory_ = dir;
    std::filesystem::create_directories(directory_);
    // Reached only with a folder set: the skip above returns first, so no game is started for a
    // run without pictures.
    GameTest::SetUp();
  }
  std::string directory_;
};

TEST_F(NavigationShotsTest, EveryNavigationScreen) {
  ASSERT_TRUE(boot());
  frames(1);
  shoot("1-splash");
  advance(1.5);
  frames(1);
  advance(2.5);
  shoot("2-mainscreen");
  tap({63, 703});
  frames(1);
  shoot("3-popup-main");
  // The popup is closed first, so that the next tap is meant for the main screen below it.
  back();
  tap({529, 340});
  advance(1.0);
  frames(1);
  advance(2.5);
  shoot("4-levelscreen");
  tap({63, 703});
  frames(1);
  shoot("5-popup-level");
}

}  // namespace
