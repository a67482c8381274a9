#pragma once

#include <map>

#include "GameDriver.h"

namespace desktop {

// A stand-in game that shows the window path working: a slowly shifting colour, a square under
// each finger, a white flash on the back key and a dark frame while paused.
class DemoDriver : public GameDriver {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  void setObserver(GameObserver* observer) override { observer_ = observer; }
  bool init(int widthPixels, int heightPixels) override;
  void drawFrame(double dt) override;
  const engine::Image& frame() override;

  void touchBegin(const Finger& finger) override;
  void touchesMove(const std::vector<Finger>& fingers) override;
  void touchEnd(const Finger& finger) override;
  void touchesCancel(const std::vector<Finger>& fingers) override;
  void backKey() override;
  void pause() override;
  void resume() override;

  void isAdColonyAdAvailable() override { note("isAdColonyAdAvailable"); }
  void adColonyVideoShown() override { note("AdColonyVideoShown"); }
  void saveShareCallback() override { note("saveShareCallback"); }
  void scaleMyView(const std::string& value) override { note("ScaleMyView " + value); }
  bool multiTouchEnabled() const override { return true; }

 private:
  void note(const std::string& line);
  void square(float viewX, float viewY, std::uint32_t colour);

  GameObserver* observer_ = nullptr;
  engine::Image frame_;
  float surfaceWidth_ = kWidth;
  float surfaceHeight_ = kHeight;
  double time_ = 0.0;
  double flash_ = 0.0;
  bool paused_ = false;
  std::map<int, Finger> fingers_;
};

}  // namespace desktop
