#pragma once

#include "Screen.h"
#include "scene/Sprite.h"

// The maker's logo for 1.5 s, then the main screen.
class SplashScreen : public Screen<SplashScreen> {
 public:
  static constexpr float kShowSeconds = 1.5f;

  void RunMyScene();

  std::string className() const override { return "SplashScreen"; }

 private:
  friend class Screen<SplashScreen>;
  SplashScreen() = default;
  bool init();

  engine::Sprite* logo = nullptr;
};
