#pragma once

#include "core/Geometry.h"
#include "core/Ref.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItemImage.h"

// The drop-down menu every activity carries in its top-left corner: the settings button opens
// and closes it; when open, a home button and a music switch slide down below it. Activities may
// open it themselves and hide it while the player drags a tool.
class SettingPanel : public engine::Layer {
 public:
  static constexpr int kSettingsTag = 1000;
  static constexpr int kHomeTag = 1001;
  static constexpr int kSoundTag = 1002;

  static engine::RefPtr<SettingPanel> create();

  // Opens the panel without the press effect and with the buttons packed without gaps.
  void OpenSettingPanel();
  // Buttons invisible and off screen (x = 3000), so they cannot be touched.
  void SettingPenalHide();
  // Buttons visible and back at x = 30 (their y is kept).
  void SettingPenalShow();
  // Whether the home and sound buttons take touches.
  void EnabledPanel();
  void DisabledPanel();
  // The press effect: squash and stretch for 0.3 s, back to the base scale.
  void Jelly_Effect(engine::MenuItem* item);
  // Leaves the activity for the activity selection screen.
  void Transition();
  // Callback of all three buttons, told apart by tag.
  void ActionOnSettingPanel(engine::MenuItem* item);

  bool isOpen() const { return panelOpen == 1; }
  engine::MenuItemImage* getSettingsButton() const { return settingsButton; }
  engine::MenuItemImage* getHomeButton() const { return homeButton; }
  engine::MenuItemImage* getSoundButton() const { return soundButton; }
  engine::Menu* getSettingsMenu() const { return settingsMenu; }
  engine::Menu* getHomeMenu() const { return homeMenu; }
  engine::Menu* getSoundMenu() const { return soundMenu; }
  engine::Vec2 getTouchPoint() const { return touchPoint; }

  void touchesBegan(const engine::TouchSet& touches) override;
  void touchesMoved(const engine::TouchSet& touches) override;
  void touchesEnded(const engine::TouchSet& touches) override;

  std::string className() const override { return "SettingPanel"; }

 private:
  SettingPanel() = default;
  bool init();
  engine::MenuItemImage* addButton(const char* image, int tag, engine::Menu*& menu);
  // Opens the panel: the lower buttons slide under the settings button, `gap` apart, and take
  // touches once they have arrived.
  void openPanel(float gap);
  void closePanel();
  void clickSound();
  void toggleMusic();
  void recordTouch(const engine::TouchSet& touches);

  // Children of the layer (each button inside its own menu).
  engine::MenuItemImage* settingsButton = nullptr;
  engine::MenuItemImage* homeButton = nullptr;
  engine::MenuItemImage* soundButton = nullptr;
  engine::Menu* settingsMenu = nullptr;
  engine::Menu* homeMenu = nullptr;
  engine::Menu* soundMenu = nullptr;
  int panelOpen = 0;
  unsigned clickEffectId = 0;
  engine::Vec2 touchPoint;
};
