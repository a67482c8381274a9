#pragma once

#include <array>

#include "ParticleNode.h"
#include "Screen.h"
#include "scene/Sprite.h"

// The activity selection screen: six activity buttons on a decorated background with swaying
// flowers and drifting clouds, the language button and the home button.
class levelscreen : public Screen<levelscreen> {
 public:
  static constexpr int kActivityCount = 6;
  // Whether button n (1..6) starts an activity in this build.
  static bool isActivityAvailable(int button);

  // The end of the touch lock, under this screen's name.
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
  friend class Screen<levelscreen>;
  levelscreen() = default;
  bool init();
  void addNodes();
  void runAnimations();
  void touchActivity(int button);
  void touchLanguage();
  void touchHome();

  engine::Sprite* background = nullptr;
  engine::Sprite* frame = nullptr;
  std::array<engine::Sprite*, 4> flowers{};
  std::array<engine::Sprite*, kActivityCount> activityButtons{};
  ParticleNode* sparkle = nullptr;
  engine::Sprite* cloudLeft = nullptr;
  engine::Sprite* cloudRight = nullptr;
  engine::Sprite* languageButton = nullptr;
  engine::Sprite* homeButton = nullptr;
  int choice = 0;
};
