/*
 * Stands in for the game in the runner tests: it keeps calls as text, reports to the observer and
 * fails on demand. Tests set the public switches before a run and read calls and the counters
 * afterwards. Drawing a frame and fetching its picture are counted apart, so a test can tell
 * whether pictures were made needlessly.
 */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GameObserver.h"

namespace desktop {

// Records every call as a line of text ("frame", "begin 0 512 384", "move 0 1 2|1 3 4" …) and
// draws a frame whose colour counts the frames.
class FakeGameDriver : public GameDriver {
 public:
  // The pointer is not owned; the observer must stay alive until it is replaced or cleared.
  void setObserver(GameObserver* observer) override { observer_ = observer; }
  bool init(int w, int h) override {
    calls.push_back("init " + std::to_string(w) + " " + std::to_string(h));
    // The scene is reported even when initSucceeds is false.
    if (observer_) observer_->sceneStarted("FakeLayer");
    return initSucceeds;
  }
  void drawFrame(double dt) override {
    calls.push_back("frame");
    totalTime += dt;
    ++framesDrawn;
    // Compared after the increment, so frames count from 1: failAtFrame = 3 fails during the third
    // call, and the default -1 never matches. That frame is still recorded and logged.
    if (failAtFrame == framesDrawn) failedNow = true;
    if (observer_ && logEveryFrame) observer_->logLine("", "frame " + std::to_string(framesDrawn));
  }
  // A 4 × 2 picture whose red counts the frames (empty before the first).
  const engine::Image& frame() override {
    ++picturesDrawn;
    if (framesDrawn > 0) {
      picture.width = 4;
      picture.height = 2;
      // Eight bits wrap, so frame 256 has red 0 again.
      const auto red = static_cast<std::uint8_t>(framesDrawn);
      picture.pixels.assign(8, engine::Image::argb(255, red, 0, 0));
    }
    return picture;
  }

  void touchBegin(const Finger& f) override { calls.push_back("begin " + text(f)); }
  void touchesMove(const std::vector<Finger>& fs) override { calls.push_back("move " + text(fs)); }
  void touchEnd(const Finger& f) override { calls.push_back("end " + text(f)); }
  void touchesCancel(const std::vector<Finger>& fs) override {
    calls.push_back("cancel " + text(fs));
  }
  void backKey() override { calls.push_back("back"); }
  void pause() override { calls.push_back("pause"); }
  void resume() override { calls.push_back("resume"); }
  void isAdColonyAdAvailable() override { calls.push_back("isAdColonyAdAvailable"); }
  void adColonyVideoShown() override { calls.push_back("AdColonyVideoShown"); }
  void saveShareCallback() override { calls.push_back("saveShareCallback"); }
  void scaleMyView(const std::string& value) override { calls.push_back("ScaleMyView " + value); }
  bool multiTouchEnabled() const override { return multiTouch; }
  bool failed() const override { return failedNow; }
  std::string failureReason() const override { return "fake failure"; }

  // Calls other than frames, in order.
  std::vector<std::string> inputs() const {
    std::vector<std::string> out;
    for (const auto& c : calls) {
      if (c != "frame") out.push_back(c);
    }
    return out;
  }

  static std::string text(const Finger& f) {
    // %g keeps six significant digits and drops trailing zeros: 100.0 gives "100" and 100/3 gives
    // "33.3333".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d %g %g", f.id, f.x, f.y);
    return buf;
  }
  static std::string text(const std::vector<Finger>& fs) {
    std::string out;
    // The bar goes in front of every finger but the first.
    for (const Finger& f : fs) out += (out.empty() ? "" : "|") + text(f);
    return out;
  }

  std::vector<std::string> calls;
  engine::Image picture;
  GameObserver* observer_ = nullptr;
  double totalTime = 0.0;
  int framesDrawn = 0;
  int picturesDrawn = 0;
  int failAtFrame = -1;
  bool failedNow = false;
  bool initSucceeds = true;
  bool multiTouch = true;
  bool logEveryFrame = false;
};

}  // namespace desktop
