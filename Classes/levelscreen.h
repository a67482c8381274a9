#pragma once

#include <array>

#include "ParticleNode.h"
#include "core/Geometry.h"
#include "core/Ref.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

// The activity selection screen: six activity buttons on a decorated background with swaying
// flowers and drifting clouds, the language button and the home button.
class levelscreen : public engine::Layer {
 public:
  static constexpr int kActivityCount = 6;

  static engine::RefPtr<levelscreen> create();
  static engine::RefPtr<engine::Scene> scene();
  // Whether button n (1..6) starts an activity in this build.
  static bool isActivityAvailable(int button);

  void touch_enable();
  void scene_replace();

  void touchesBegan(const engine::TouchSet& touches) override;
  void keyBackClicked() override;

  int getChoice() const { return choice; }
  engine::Node* getActivityButton(int button) const { return activityButtons[button - 1]; }
  engine::Node* getFlower(int flower) const { return flowers[flower - 1]; }
  engine::Node* getSparkle() const { return sparkle; }
  engine::Node* getCloudLeft() const { return cloudLeft; }
  engine::Node* getCloudRight() const { return cloudRight; }
  engine::Node* getLanguageButton() const { return languageButton; }
  engine::Node* getHomeButton() const { return homeButton; }
  engine::Node* getFrame() const { return frame; }
  engine::Node* getBackground() const { return background; }

  std::string className() const override { return "levelscreen"; }

 private:
  levelscreen() = default;
  bool init();
  void addDecor();
  void addButtons();
  void addTopButtons();
  void touchActivity(int button);
  void touchLanguage();
  void touchHome();

  engine::Node* background = nullptr;
  engine::Node* frame = nullptr;
  std::array<engine::Node*, 4> flowers{};
  std::array<engine::Node*, kActivityCount> activityButtons{};
  ParticleNode* sparkle = nullptr;
  engine::Node* cloudLeft = nullptr;
  engine::Node* cloudRight = nullptr;
  engine::Node* languageButton = nullptr;
  engine::Node* homeButton = nullptr;
  int choice = 0;
  engine::Vec2 touchPoint;
};
