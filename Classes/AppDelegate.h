#pragma once

#include "app/Application.h"
#include "core/Geometry.h"

// The game's application object: the launch (design canvas, scale ratio, language restore,
// stored defaults, music, analytics, first scene) and the background / foreground switches.
class AppDelegate : public engine::Application {
 public:
  static constexpr const char* kMusicFile = "Screen 1.mp3";

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // Scale ratio for a screen size in pixels (first matching row, else 0.85).
  static float scaleRatioForPixels(engine::Size pixels);
  // Device-language index of the code the host reported (unknown codes give 13).
  int getCurrentLanguage() const;

 private:
  void restoreLanguage();
};
