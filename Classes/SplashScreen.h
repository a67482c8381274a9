#pragma once

#include "core/Ref.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

// The maker's logo for 1.5 s, then the main screen.
class SplashScreen : public engine::Layer {
 public:
  static constexpr float kShowSeconds = 1.5f;

  static engine::RefPtr<SplashScreen> create();
  static engine::RefPtr<engine::Scene> scene();

  void RunMyScene();

  std::string className() const override { return "SplashScreen"; }

 private:
  SplashScreen() = default;
  bool init();

  engine::Node* logo = nullptr;
};
