/*
 * Shows a language popup as a layer of touch menus over another screen, laid out on a 1024 by 768
 * design and scaled to the window. Opening it builds a shade, a close button and one button per
 * language, and their taps all arrive in one handler that sorts them by tag. Closing or picking
 * moves the layer to a parked position instead of removing it, and a shared flag records whether
 * the popup is open. A pick also stores the language id before moving to the main screen.
 */
#include "LanguageSelection.h"

#include <cstdio>

#include "GameState.h"
#include "GoogleAnalytics.h"
#include "Navigation.h"
#include "ScreenKit.h"
#include "SettingsKeys.h"
#include "demoClass.h"
#include "platform/SettingsStore.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Sprite.h"

namespace {

constexpr const char* kClickSound = "other buttonNW.mp3";

// Design positions of the buttons of ids 0..10, row by row.
constexpr engine::Vec2 kLanguagePositions[LanguageTable::kGameLanguageCount] = {
    {269, 594}, {440, 594}, {605, 594}, {765, 594}, {269, 393}, {440, 393},
    {605, 393}, {765, 393}, {269, 201}, {440, 201}, {605, 201}};

engine::EngineContext& context() { return *engine::EngineContext::current(); }

}  // namespace

engine::RefPtr<LanguageSelection> LanguageSelection::create() {
  engine::RefPtr<LanguageSelection> layer(new LanguageSelection);
  return layer->init() ? layer : nullptr;
}

// Each pointer is cleared only if it still holds this popup, so one that already refers to a newer
// popup survives.
LanguageSelection::~LanguageSelection() {
  // The screens keep plain pointers to their popup; a popup that goes takes them along.
  if (lang == this) lang = nullptr;
  if (Multi_Lang_Level == this) Multi_Lang_Level = nullptr;
}

void LanguageSelection::onExit() {
  // A popup that leaves while still in view has to clear the open flag itself. A parked one
  // cleared it on closing, and must not touch it now, as another popup may have set it since.
  if (getPosition() != kClosedPosition && isMultiLanguagePopupOpen)
    isMultiLanguagePopupOpen = false;
  engine::Layer::onExit();
}

// The caller gets a plain pointer, valid only while the popup lives; the local reference ends here
// and the screen's child list holds the popup.
LanguageSelection* LanguageSelection::openOn(engine::Node* screen) {
  auto popup = create();
  if (!popup) return nullptr;
  screen->addChild(popup, kPopupZ);
  popup->setPositionX(0.0f);
  isMultiLanguagePopupOpen = true;
  return popup.get();
}

bool LanguageSelection::init() {
  GoogleAnalytics::sendScreen("Vellamoor_LanguageSelcetion");
  demoClass::ZorPromotion_HideMoreButton();
  demoClass::ZorPromotion_ShowHomeScreenPopup(false);
  isMultiLanguagePopupOpen = true;
  setTouchEnabled(true);
  winSize = context().director().getWinSize();
  // A 2048 by 1536 window gives 2 for both factors; other proportions make them differ.
  factorX = winSize.width / 1024.0f;
  factorY = winSize.height / 768.0f;
  buildShade();
  buildClose();
  buildLanguages();
  return true;
}

void LanguageSelection::buildShade() {
  auto item = engine::MenuItemImage::create("Popup_Transperent.png", "Popup_Transperent.png",
                                            [this](engine::MenuItem* i) { Button_TouchMethod(i); });
  item->setTag(kShadeTag);
  item->setScale(factorX, factorY);
  auto box = engine::Sprite::create("PopUp_Box.png");
  const engine::Size content = item->getContentSize();
  box->setPosition(content.width / 2, content.height / 2);
  box->setRotation(90.0f);
  item->addChild(box);
  auto menu = engine::Menu::create(item);
  menu->setPosition(512 * factorX, 384 * factorY);
  // The buttons' menus register after the shade, and equal priorities go first come first
  // served: the shade waits one step behind so it only takes what no button claims.
  menu->setTouchPriority(engine::Menu::kHandlerPriority + 1);
  addChild(menu, 0);
  shadeItem = item.get();
  shadeMenu = menu.get();
}

void LanguageSelection::buildClose() {
  auto item = engine::MenuItemImage::create("PopUp_Close.png", "PopUp_Close.png",
                                            [this](engine::MenuItem* i) { Button_TouchMethod(i); });
  item->setTag(kCloseTag);
  // Averaging the factors keeps the button's proportions: 1.5 and 1 give 1.25 both ways, while its
  // position still follows each axis.
  item->setScale((factorX + factorY) / 2);
  auto menu = engine::Menu::create(item);
  menu->setPosition(880 * factorX, 691 * factorY);
  addChild(menu, 0);
  closeItem = item.get();
  closeMenu = menu.get();
}

void LanguageSelection::buildLanguages() {
  // The id picks the image, the position and the array slot and becomes the tag, so these must
  // keep the same order.
  for (int id = 0; id < LanguageTable::kGameLanguageCount; ++id) {
    char image[32];
    std::snprintf(image, sizeof image, "Language_%d.png", id);
    auto item = engine::MenuItemImage::create(
        image, image, [this](engine::MenuItem* i) { Button_TouchMethod(i); });
    item->setTag(id);
    item->setScale(0.6f * (factorX + factorY) / 2);
    auto menu = engine::Menu::create(item);
    menu->setPosition(kLanguagePositions[id].x * factorX, kLanguagePositions[id].y * factorY);
    addChild(menu, 0);
    languageItems[id] = item.get();
    languageMenus[id] = menu.get();
  }
}

// The centre is taken in the item's own unscaled coordinates; the conversion then applies the
// scales and offsets of the item and its parents.
engine::Vec2 LanguageSelection::screenPointOf(const engine::Node* item) {
  const engine::Size size = item->getContentSize();
  return item->convertToWorldSpace({size.width / 2, size.height / 2});
}

void LanguageSelection::Button_TouchMethod(engine::MenuItem* item) {
  if (!item) return;
  const int tag = item->getTag();
  if (tag == kCloseTag) {
    close();
  } else if (tag >= 0 && tag < LanguageTable::kGameLanguageCount) {
    pickLanguage(tag);
  }
  // The shade (1000) does nothing: it is there to take the touch.
}

void LanguageSelection::close() {
  isMultiLanguagePopupOpen = false;
  context().audio().playEffect(kClickSound);
  demoClass::ZorPromotion_ShowMoreButton();
  if (Which_Phase == 1) demoClass::ZorPromotion_ShowHomeScreenPopup(true);
  setPosition(kClosedPosition);
}

void LanguageSelection::pickLanguage(int id) {
  context().audio().playEffect(kClickSound);
  isMultiLanguagePopupOpen = false;
  LanguageID = id;
  engine::SettingsStore& settings = context().settings();
  settings.setBoolForKey(SettingsKeys::kIsLocalAppLanguage, true);
  settings.flush();
  settings.setIntegerForKey(SettingsKeys::kMyMultiLanguageID, id);
  settings.flush();
  // Parking comes before navigation, so a later onExit sees the closed position and leaves the
  // flag alone.
  setPosition(kClosedPosition);
  demoClass::My_LanguageCodeIs(id);
  Navigation::toMainScreen();
}
