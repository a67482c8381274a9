/*
 * Checks how HeadlessRunner turns a parsed script into driver calls, event lines and screenshots.
 * The fake driver records the calls in order, and the tests compare that list with the expected
 * one. Time is virtual: a script second is 60 frames, and the runs do not depend on the real
 * clock. Script points have y growing upwards on a 1024 × 768 design, whereas the driver receives
 * surface pixels with y growing downwards.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "FakeGameDriver.h"
#include "HeadlessRunner.h"
#include "TemporaryDirectory.h"

namespace desktop {
namespace {

using Strings = std::vector<std::string>;

class HeadlessRunnerTest : public ::testing::Test {
 protected:
  // Parses the text and runs it on a new runner, which stays in the fixture so that a test can
  // read its error afterwards. A script that does not parse fails the test and returns false.
  bool play(const std::string& text, int width = 1024, int height = 768) {
    const auto script = Script::parse(text);
    EXPECT_TRUE(script) << text;
    if (!script) return false;
    runner = std::make_unique<HeadlessRunner>(
        driver, HeadlessRunner::Config{out.path(), width, height}, events);
    return runner->run(*script);
  }

  // The calls that follow init.
  Strings inputs() const {
    Strings all = driver.inputs();
    // Drops the init entry, so the runner must have called init before this is used.
    all.erase(all.begin());
    return all;
  }

  FakeGameDriver driver;
  TemporaryDirectory out{"vellamoor-runner-test"};
  std::ostringstream events;
  // Declared last and so destroyed first, before the driver and the stream it was given.
  std::unique_ptr<HeadlessRunner> runner;
};

TEST_F(HeadlessRunnerTest, StartsTheGameWithTheSurfaceSize) {
  ASSERT_TRUE(play("", 1280, 800));
  EXPECT_EQ(driver.calls, Strings{"init 1280 800"});
  EXPECT_EQ(events.str(), "0.000 scene FakeLayer\n");
}

TEST_F(HeadlessRunnerTest, WaitsWholeFramesAt60PerSecond) {
  struct Case {
    const char* script;
    int frames;
  };
  // Waits round to the nearest frame: 0.01 s is 0.6 of a frame and gives 1, 0.008 s is 0.48 and
  // gives 0.
  const Case cases[] = {{"wait 1", 60},
                        {"wait 0.5\nwait 0.25", 45},
                        {"wait 0.01", 1},
                        {"wait 0.008", 0},
                        {"wait 0", 0}};
  for (const Case& c : cases) {
    FakeGameDriver fresh;
    std::ostringstream log;
    HeadlessRunner r(fresh, {out.path()}, log);
    ASSERT_TRUE(r.run(*Script::parse(c.script)));
    EXPECT_EQ(fresh.framesDrawn, c.frames) << c.script;
    EXPECT_EQ(r.frames(), c.frames);
    EXPECT_NEAR(fresh.totalTime, c.frames / 60.0, 1e-9);
  }
}

TEST_F(HeadlessRunnerTest, TapIsDownOneFrameUpInViewPixels) {
  ASSERT_TRUE(play("tap 100 100"));
  // The view y is 768 - 100 = 668.
  EXPECT_EQ(driver.calls, (Strings{"init 1024 768", "begin 0 100 668", "frame", "end 0 100 668"}));
}

TEST_F(HeadlessRunnerTest, DesignPointsScaleToTheReportedSurface) {
  // The surface is twice the design size, so x 512 becomes 1024 and y 0 becomes (768 - 0) * 2 =
  // 1536.
  ASSERT_TRUE(play("down 2 512 0\nup 2 1024 768", 2048, 1536));
  EXPECT_EQ(inputs(), (Strings{"begin 2 1024 1536", "end 2 2048 0"}));
}

TEST_F(HeadlessRunnerTest, MovesCarryEveryFingerDown) {
  // Script y 768 is view y 0. The move names finger 1 alone, yet finger 0 is sent along at its old
  // place. The cancel carries just finger 1, at its last position, as finger 0 is already up.
  ASSERT_TRUE(play("down 0 0 768\ndown 1 10 768\nmove 1 20 768\nup 0 0 768\ncancel 1"));
  EXPECT_EQ(inputs(), (Strings{"begin 0 0 0", "begin 1 10 0", "move 0 0 0|1 20 0", "end 0 0 0",
                               "cancel 1 20 0"}));
}

TEST_F(HeadlessRunnerTest, DragMovesInAStraightLineEachFrame) {
  // 0.05 s is three frames, so each step is a third of the way: 100 / 3 = 33.3333. A move follows
  // its frame, and the end comes right after the last move.
  ASSERT_TRUE(play("drag 0 768 100 668 0.05"));  // three frames
  EXPECT_EQ(driver.calls,
            (Strings{"init 1024 768", "begin 0 0 0", "frame", "move 0 33.3333 33.3333", "frame",
                     "move 0 66.6667 66.6667", "frame", "move 0 100 100", "end 0 100 100"}));
}

TEST_F(HeadlessRunnerTest, ShortestDragStillLastsAFrame) {
  ASSERT_TRUE(play("drag 0 768 10 768 0"));
  EXPECT_EQ(driver.calls,
            (Strings{"init 1024 768", "begin 0 0 0", "frame", "move 0 10 0", "end 0 10 0"}));
}

TEST_F(HeadlessRunnerTest, PinchMovesBothFingersInOneEventEachFrame) {
  // 0.03 s is 1.8 frames, rounded to 2. Finger 0 goes from x 0 to 20 by way of 10 and finger 1
  // from 100 to 80 by way of 90.
  ASSERT_TRUE(play("down 0 0 768\ndown 1 100 768\npinch 0 20 768 1 80 748 0.03"));  // two frames
  EXPECT_EQ(driver.calls, (Strings{"init 1024 768", "begin 0 0 0", "begin 1 100 0", "frame",
                                   "move 0 10 0|1 90 10", "frame", "move 0 20 0|1 80 20"}));
}

TEST_F(HeadlessRunnerTest, WithoutMultiTouchOnlyTheFirstFingerArrives) {
  driver.multiTouch = false;
  ASSERT_TRUE(
      play("down 0 0 768\ndown 1 10 768\nmove 1 20 768\nup 1 20 768\nup 0 0 768\n"
           "down 1 5 768\nup 1 5 768"));
  EXPECT_EQ(inputs(),
            (Strings{"begin 0 0 0", "move 0 0 0", "end 0 0 0", "begin 1 5 0", "end 1 5 0"}));
}

TEST_F(HeadlessRunnerTest, KeysLifecycleAndHostCallbacksPassThrough) {
  ASSERT_TRUE(
      play("back\nbackground\nforeground\nhost isAdColonyAdAvailable\n"
           "host AdColonyVideoShown\nhost saveShareCallback\nhost ScaleMyView abc"));
  EXPECT_EQ(inputs(), (Strings{"back", "pause", "resume", "isAdColonyAdAvailable",
                               "AdColonyVideoShown", "saveShareCallback", "ScaleMyView abc"}));
}

TEST_F(HeadlessRunnerTest, EventsCarryTheVirtualTime) {
  driver.logEveryFrame = true;
  ASSERT_TRUE(play("wait 0.05"));
  // The first frame is stamped 0.017 and not 0.000, so the clock has already moved on when the
  // game draws.
  EXPECT_EQ(events.str(),
            "0.000 scene FakeLayer\n0.017 log frame 1\n0.033 log frame 2\n0.050 log frame 3\n");
}

// Reads a PNG as RGBA bytes with libpng's simplified API. The structure must be zeroed and given
// its version before the read begins, and the format must be set before PNG_IMAGE_SIZE, which
// depends on it: 4 × 2 pixels give 32 bytes.
bool readPng(const std::string& path, png_image& image, std::vector<std::uint8_t>& rgba) {
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  rgba.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
}

TEST_F(HeadlessRunnerTest, ScreenshotWritesTheCurrentFrame) {
  ASSERT_TRUE(play("wait 0.05\nscreenshot main"));
  png_image image;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(readPng(out.path() + "/main.png", image, rgba));
  EXPECT_EQ(image.width, 4u);
  EXPECT_EQ(image.height, 2u);
  EXPECT_EQ(rgba[0], 3);  // the fake's red channel counts frames
  EXPECT_EQ(rgba[3], 255);
}

TEST_F(HeadlessRunnerTest, DrawsPicturesOnlyForScreenshots) {
  ASSERT_TRUE(play("wait 1\ntap 5 5\nscreenshot a\nwait 1\nscreenshot b"));
  // 60 frames for each wait and one for the tap.
  EXPECT_EQ(driver.framesDrawn, 121);
  EXPECT_EQ(driver.picturesDrawn, 2);
}

TEST_F(HeadlessRunnerTest, ScreenshotBeforeAnyFrameFails) {
  // The fake's picture is empty until a frame is drawn, so there is nothing to save.
  EXPECT_FALSE(play("screenshot early"));
  EXPECT_NE(runner->error().find("line 1"), std::string::npos);
}

TEST_F(HeadlessRunnerTest, StopsWhenTheGameFails) {
  driver.failAtFrame = 2;
  // The wait stops at frame 2 of 60, and the back command after it must not run.
  EXPECT_FALSE(play("wait 1\nback"));
  EXPECT_EQ(driver.framesDrawn, 2);
  EXPECT_EQ(std::count(driver.calls.begin(), driver.calls.end(), "back"), 0);
  EXPECT_NE(runner->error().find("fake failure"), std::string::npos);
}

TEST_F(HeadlessRunnerTest, FailsWhenTheGameDoesNotStart) {
  driver.initSucceeds = false;
  EXPECT_FALSE(play("wait 1"));
  EXPECT_EQ(driver.framesDrawn, 0);
}

TEST_F(HeadlessRunnerTest, ReportsAnEventLogThatCannotBeWritten) {
  // The stream is broken before the run starts, so the run must return false although the game
  // itself does not fail.
  events.setstate(std::ios::badbit);
  EXPECT_FALSE(play("wait 0.1"));
}

}  // namespace
}  // namespace desktop
