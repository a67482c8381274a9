#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Screen.h"
#include "scene/Sprite.h"

// The maker's logo for 1.5 s, then the main screen; longer while the game's files are still
// arriving (the browser build), since the main screen needs them. Its idle frames after the
// first decode the main screen's pictures ahead, one a frame.
class SplashScreen : public Screen<SplashScreen> {
 public:
  static constexpr float kShowSeconds = 1.5f;

  void RunMyScene();

  std::string className() const override { return "SplashScreen"; }

 private:
  friend class Screen<SplashScreen>;
  SplashScreen() = default;
  bool init();
  void waitForFiles();
  void decodeAhead();

  engine::Sprite* logo = nullptr;
  int framesShown = 0;
  std::vector<std::string> aheadFiles;  // the main screen's pictures, listed once the files are in
  std::size_t aheadNext = 0;
  bool aheadListed = false;
};
