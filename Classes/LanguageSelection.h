#pragma once

#include <array>

#include "LanguageTable.h"
#include "core/Geometry.h"
#include "core/Ref.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItemImage.h"

// The language popup: a full-screen shade that takes every touch, a box with eleven language
// buttons and a close button. The opening screen adds it at z 500 and keeps it in `lang` or
// `Multi_Lang_Level`.
class LanguageSelection : public engine::Layer {
 public:
  static constexpr int kShadeTag = 1000;
  static constexpr int kCloseTag = 1001;
  static constexpr int kPopupZ = 500;
  // Where a closed popup waits until its screen goes.
  static constexpr engine::Vec2 kClosedPosition{564654592.0f, 56456456.0f};

  static engine::RefPtr<LanguageSelection> create();
  ~LanguageSelection() override;
  // A popup still open when its screen goes takes the open flag along.
  void onExit() override;

  // Opens a new popup on `screen` (z 500, x at 0) and marks it open; null if it cannot be built.
  static LanguageSelection* openOn(engine::Node* screen);

  // The callback of every button, by the item's tag.
  void Button_TouchMethod(engine::MenuItem* item);

  engine::MenuItemImage* getShadeItem() const { return shadeItem; }
  engine::MenuItemImage* getCloseItem() const { return closeItem; }
  engine::MenuItemImage* getLanguageItem(int id) const { return languageItems[id]; }
  // The item's centre on the screen (design units), for tests and scripts.
  static engine::Vec2 screenPointOf(const engine::Node* item);

  std::string className() const override { return "LanguageSelection"; }

 private:
  LanguageSelection() = default;
  bool init();
  void buildShade();
  void buildClose();
  void buildLanguages();
  void close();
  void pickLanguage(int id);

  engine::Size winSize;
  float factorX = 0.0f;
  float factorY = 0.0f;
  engine::MenuItemImage* shadeItem = nullptr;
  engine::Menu* shadeMenu = nullptr;
  engine::MenuItemImage* closeItem = nullptr;
  engine::Menu* closeMenu = nullptr;
  std::array<engine::MenuItemImage*, LanguageTable::kGameLanguageCount> languageItems{};
  std::array<engine::Menu*, LanguageTable::kGameLanguageCount> languageMenus{};
};
