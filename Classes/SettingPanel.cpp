/*
 * Runs a settings button that slides a home and a sound button out from under it and back. Presses
 * on the three reach ActionOnSettingPanel, which picks the action by tag, and panelOpen decides
 * whether the settings button opens or closes. The two lower menus take touches only after
 * EnabledPanel has run, a second after opening, so opening, closing and leaving must keep that
 * scheduled call and the menus' touch state in step. Sound state lives in Music, which also picks
 * the sound button's picture.
 */
#include "SettingPanel.h"

#include "GameState.h"
#include "Navigation.h"
#include "ScreenKit.h"
#include "actions/MoveTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"

namespace {

constexpr const char* kSettingsImage = "setingBTN_setting.png";
constexpr const char* kHomeImage = "setingBTN_menu.png";
constexpr const char* kSoundOnImage = "setingBTN_soundon.png";
constexpr const char* kSoundOffImage = "setingBTN_soundof.png";
constexpr const char* kClickSound = "other buttonNW.mp3";

// Design units: where the stacked buttons rest inside their menus, the menus' x, the x that
// parks a hidden button and the gap between open buttons.
constexpr float kButtonX = 30.0f;
constexpr float kButtonY = 711.0f;
constexpr float kMenuX = 30.0f;
constexpr float kHiddenX = 3000.0f;
constexpr float kGap = 10.0f;
constexpr float kSlideSeconds = 1.0f;
// Must not be shorter than kSlideSeconds, or the buttons could be pressed while still moving.
constexpr float kEnableDelay = 1.0f;  // the lower buttons have arrived by then
// Equals the three kJellyStep parts of Jelly_Effect, so the wobble can play out before the screen
// changes.
constexpr float kHomeDelay = 0.3f;
constexpr float kJellyStep = 0.1f;

engine::AudioEngine& audio() { return engine::EngineContext::current()->audio(); }

}  // namespace

engine::RefPtr<SettingPanel> SettingPanel::create() {
  engine::RefPtr<SettingPanel> panel(new SettingPanel());
  if (!panel->init()) return nullptr;
  return panel;
}

bool SettingPanel::init() {
  setTouchEnabled(true);
  // Added home, sound, settings: the settings button draws on top of the stack.
  homeButton = addButton(kHomeImage, kHomeTag, homeMenu);
  soundButton = addButton(Music == 1 ? kSoundOnImage : kSoundOffImage, kSoundTag, soundMenu);
  settingsButton = addButton(kSettingsImage, kSettingsTag, settingsMenu);
  // Home and sound lie stacked under the settings button at first, so they must not take its
  // presses.
  DisabledPanel();
  return true;
}

// Both results are bare pointers: the menu belongs to this layer as a child and the item to its
// menu. The callback captures this, so the buttons must not outlive the panel.
engine::MenuItemImage* SettingPanel::addButton(const char* image, int tag, engine::Menu*& menu) {
  auto item = engine::MenuItemImage::create(
      image, image, [this](engine::MenuItem* pressed) { ActionOnSettingPanel(pressed); });
  item->setTag(tag);
  ScreenKit::setBaseScale(item.get());
  item->setPosition(ScreenKit::design(kButtonX, kButtonY));
  auto itemMenu = engine::Menu::create(item);
  itemMenu->setPosition(ScreenKit::design(kMenuX, 0.0f));
  addChild(itemMenu);
  menu = itemMenu.get();
  return item.get();
}

void SettingPanel::clickSound() {
  // Cuts off the previous click, so quick presses do not pile up sounds.
  audio().stopEffect(clickEffectId);
  clickEffectId = audio().playEffect(kClickSound, false);
}

void SettingPanel::openPanel(float gap) {
  clickSound();
  panelOpen = 1;
  DisabledPanel();
  // Dropping a pending call first makes the full delay count from this opening.
  unschedule(&SettingPanel::EnabledPanel);
  scheduleOnce(&SettingPanel::EnabledPanel, kEnableDelay);
  engine::MenuItemImage* lower[] = {homeButton, soundButton};
  for (int i = 1; i <= 2; ++i) {
    engine::MenuItemImage* button = lower[i - 1];
    button->stopAllActions();
    // The height is the scaled one, and the gap must already be in screen units. With height 90,
    // gap 10 and the settings button at 711, home goes to 611 and sound to 511.
    const float step = gap + button->boundingBox().size.height;
    const engine::Vec2 target{kButtonX * POSX(), settingsButton->getPositionY() - i * step};
    button->runAction(engine::MoveTo::create(kSlideSeconds, target));
  }
}

void SettingPanel::closePanel() {
  Jelly_Effect(settingsButton);
  // Opened at 0 s and closed at 0.4 s, the panel would otherwise enable its lower buttons at 1 s,
  // when they are sliding back under the settings button.
  unschedule(&SettingPanel::EnabledPanel);
  clickSound();
  panelOpen = 0;
  const std::pair<engine::MenuItemImage*, engine::Menu*> lower[] = {{homeButton, homeMenu},
                                                                    {soundButton, soundMenu}};
  for (const auto& [button, menu] : lower) {
    button->stopAllActions();
    menu->setTouchEnabled(false);
    button->runAction(engine::MoveTo::create(kSlideSeconds, ScreenKit::design(kButtonX, kButtonY)));
  }
}

void SettingPanel::OpenSettingPanel() { openPanel(0.0f); }

void SettingPanel::SettingPenalHide() {
  for (engine::MenuItemImage* button : {settingsButton, homeButton, soundButton}) {
    button->setVisible(false);
    // Only x changes, so SettingPenalShow brings the buttons back at the height they had, open or
    // closed.
    button->setPositionX(kHiddenX * POSX());
  }
}

void SettingPanel::SettingPenalShow() {
  for (engine::MenuItemImage* button : {settingsButton, homeButton, soundButton}) {
    button->setVisible(true);
    button->setPositionX(kButtonX * POSX());
  }
}

void SettingPanel::EnabledPanel() {
  homeMenu->setTouchEnabled(true);
  soundMenu->setTouchEnabled(true);
}

void SettingPanel::DisabledPanel() {
  homeMenu->setTouchEnabled(false);
  soundMenu->setTouchEnabled(false);
}

void SettingPanel::Jelly_Effect(engine::MenuItem* item) {
  // Wide and flat, then narrow and tall, then back to the uniform scale that addButton gave the
  // button; ending elsewhere would leave it distorted.
  item->runAction(
      engine::Sequence::create(engine::ScaleTo::create(kJellyStep, 1.1f * POSX(), 0.9f * POSY()),
                               engine::ScaleTo::create(kJellyStep, 0.9f * POSX(), 1.1f * POSY()),
                               engine::ScaleTo::create(kJellyStep, ScreenKit::baseScale())));
}

void SettingPanel::Transition() { Navigation::toActivitySelection(); }

void SettingPanel::toggleMusic() {
  // Any value other than 1 counts as off and turns to 1.
  Music = Music == 1 ? 0 : 1;
  // The music keeps playing while off; only its volume changes.
  audio().setBackgroundMusicVolume(Music == 1 ? 1.0f : 0.0f);
  audio().setEffectsVolume(1.0f);
  const char* image = Music == 1 ? kSoundOnImage : kSoundOffImage;
  soundButton->setNormalImage(image);
  soundButton->setSelectedImage(image);
}

void SettingPanel::ActionOnSettingPanel(engine::MenuItem* item) {
  switch (item->getTag()) {
    case kSettingsTag:
      if (panelOpen == 0) {
        openPanel(kGap * POSY());
        Jelly_Effect(settingsButton);
      } else {
        closePanel();
      }
      break;
    case kHomeTag:
      Jelly_Effect(homeButton);
      // Comes before the click, which would otherwise be silenced with the rest.
      audio().stopAllEffects();
      audio().playEffect(kClickSound, false);
      // Blocks a second press on home or sound during the 0.3 s before the transition.
      DisabledPanel();
      scheduleOnce(&SettingPanel::Transition, kHomeDelay);
      break;
    case kSoundTag:
      Jelly_Effect(soundButton);
      clickSound();
      toggleMusic();
      break;
    default:
      break;
  }
}

void SettingPanel::recordTouch(const engine::TouchSet& touches) {
  // The point is in the panel's own space; an empty set leaves the last one in place.
  if (!touches.empty()) touchPoint = convertTouchToNodeSpace(touches.front());
}

void SettingPanel::touchesBegan(const engine::TouchSet& touches) { recordTouch(touches); }
void SettingPanel::touchesMoved(const engine::TouchSet& touches) { recordTouch(touches); }
void SettingPanel::touchesEnded(const engine::TouchSet& touches) { recordTouch(touches); }
