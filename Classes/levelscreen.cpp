#include "levelscreen.h"

#include <cstdio>

#include "GameState.h"
#include "GoogleAnalytics.h"
#include "LanguageSelection.h"
#include "Navigation.h"
#include "ScreenKit.h"
#include "actions/ActionEase.h"
#include "actions/DelayTime.h"
#include "actions/Hide.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/Sequence.h"
#include "actions/Show.h"
#include "demoClass.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Sprite.h"

using ScreenKit::design;

namespace {

struct Activity {
  engine::Vec2 button;
  engine::Vec2 sparkle;
};

// By button number 1..6; Navigation knows which scene each number starts.
constexpr Activity kActivities[levelscreen::kActivityCount] = {
    {{323, 492}, {323, 492}}, {{534, 504}, {534, 504}}, {{737, 484}, {737, 484}},
    {{313, 229}, {313, 229}}, {{532, 228}, {527, 228}}, {{739, 229}, {739, 234}},
};

struct Flower {
  engine::Vec2 position;
  float delay;
};

constexpr Flower kFlowers[4] = {
    {{93, 126}, 0.5f}, {{100, 332}, 0.2f}, {{963, 48}, 0.3f}, {{977, 281}, 0.7f}};

constexpr const char* kClickSound = "other buttonNW.mp3";

engine::EngineContext& context() { return *engine::EngineContext::current(); }

engine::RefPtr<engine::Sprite> addSprite(engine::Node* parent, const char* image, engine::Vec2 at,
                                         int z) {
  auto sprite = engine::Sprite::create(image);
  sprite->setPosition(design(at.x, at.y));
  ScreenKit::setScreenScale(sprite.get());
  parent->addChild(sprite, z);
  return sprite;
}

// Forever: to `far` in 11 s, hidden, back to `home` in 2 s, shown.
void drift(engine::Node* cloud, engine::Vec2 home, engine::Vec2 far) {
  using namespace engine;
  cloud->runAction(RepeatForever::create(
      Sequence::create(MoveTo::create(11.0f, design(far.x, far.y)), Hide::create(),
                       MoveTo::create(2.0f, design(home.x, home.y)), Show::create())));
}

// Starts 1000 below its place, bounces up after 1.0 s, then pulses every `pause` seconds.
void riseAndPulse(engine::Node* button, float pause) {
  using namespace engine;
  button->setPositionY(button->getPositionY() - 1000 * POSY());
  button->runAction(Sequence::create(DelayTime::create(1.0f),
                                     EaseBounceOut::create(MoveBy::create(1.0f, design(0, 1000)))));
  button->runAction(RepeatForever::create(ScreenKit::pulseAction(1.1f, 0.2f, pause)));
}

}  // namespace

engine::RefPtr<levelscreen> levelscreen::create() {
  engine::RefPtr<levelscreen> layer(new levelscreen);
  return layer->init() ? layer : nullptr;
}

engine::RefPtr<engine::Scene> levelscreen::scene() {
  auto layer = create();
  if (!layer) return nullptr;
  auto scene = engine::Scene::create();
  scene->addChild(layer);
  return scene;
}

bool levelscreen::isActivityAvailable(int button) { return Navigation::isActivityBuilt(button); }

bool levelscreen::init() {
  GoogleAnalytics::sendScreen("Vellamoor_LevelScreen");
  Which_Phase = 2;
  setKeypadEnabled(true);
  demoClass::ZorPromotion_ShowHomeScreenPopup(false);
  demoClass::ShowFullScreenAd();
  demoClass::ZorPromotion_ShowMoreButton();
  isMakeUp = false;
  choice = 0;
  setTouchEnabled(true);
  addDecor();
  addButtons();
  addTopButtons();
  return true;
}

void levelscreen::addDecor() {
  using namespace engine;
  background = addSprite(this, "levelscreen_ipad_bg.png", {512, 384}, 0).get();
  frame = addSprite(this, "levelscreen_bg1.png", {512, 400}, 1).get();
  for (int i = 0; i < 4; ++i) {
    char image[32];
    std::snprintf(image, sizeof image, "level_flower%d.png", i + 1);
    auto flower = addSprite(this, image, kFlowers[i].position, 0);
    flower->setAnchorPoint({0.6f, 0.3f});
    flower->runAction(RepeatForever::create(Sequence::create(DelayTime::create(kFlowers[i].delay),
                                                             RotateBy::create(1.0f, -10),
                                                             RotateBy::create(1.0f, 10))));
    flowers[i] = flower.get();
  }
}

void levelscreen::addButtons() {
  for (int n = 1; n <= kActivityCount; ++n) {
    char image[32];
    std::snprintf(image, sizeof image, "levelscreen_level%d.png", n);
    activityButtons[n - 1] = addSprite(this, image, kActivities[n - 1].button, 0).get();
  }
  auto stars = ScreenKit::makeParticle("silver_star.plist");
  ScreenKit::particleStop(stars.get());
  ScreenKit::setScreenScale(stars.get());
  stars->setPosition(design(kActivities[0].sparkle.x, kActivities[0].sparkle.y));
  addChild(stars, 2);
  sparkle = stars.get();
}

void levelscreen::addTopButtons() {
  cloudLeft = addSprite(this, "levelcloud1.png", {102, 684}, 0).get();
  drift(cloudLeft, {102, 684}, {1100, 684});
  cloudRight = addSprite(this, "levelcloud2.png", {882, 713}, 0).get();
  drift(cloudRight, {882, 713}, {-100, 713});

  languageButton = addSprite(this, "mainscreen_multi.png", {63, 703}, 1).get();
  riseAndPulse(languageButton, 1.2f);
  homeButton = addSprite(this, "back_btn.png", {160, 703}, 1).get();
  ScreenKit::setBaseScale(homeButton);
  riseAndPulse(homeButton, 1.0f);
}

void levelscreen::touchesBegan(const engine::TouchSet& touches) {
  if (touches.empty() || !touches.front()) return;
  touchPoint = convertTouchToNodeSpace(touches.front());
  for (int n = 1; n <= kActivityCount; ++n) {
    if (ScreenKit::hits(activityButtons[n - 1], touchPoint)) touchActivity(n);
  }
  if (ScreenKit::hits(languageButton, touchPoint)) touchLanguage();
  if (ScreenKit::hits(homeButton, touchPoint)) touchHome();
}

void levelscreen::touchActivity(int button) {
  engine::Node* node = activityButtons[button - 1];
  choice = button;
  context().audio().playEffect("SPARKLE.mp3");
  const float base = ScreenKit::baseScale();
  if (button == 1) {
    node->runAction(ScreenKit::pulseAction({1.1f * POSX(), 1.1f * POSY()}, {base, POSY()}, 0.2f));
  } else {
    const engine::Vec2 peak{1.1f * node->getScaleX(), 1.1f * node->getScaleY()};
    node->runAction(ScreenKit::pulseAction(peak, {base, base}, 0.2f));
  }
  ScreenKit::lockTouches(this, 2.0f, &levelscreen::touch_enable);
  scheduleOnce(&levelscreen::scene_replace, 1.0f);
  const engine::Vec2 at = kActivities[button - 1].sparkle;
  sparkle->setPosition(design(at.x, at.y));
  ScreenKit::particleRestart(sparkle);
}

void levelscreen::touchLanguage() {
  isMultiLanguagePopupOpen = true;
  context().audio().playEffect(kClickSound);
  ScreenKit::pulse(languageButton);
  if (LanguageSelection* popup = LanguageSelection::openOn(this)) Multi_Lang_Level = popup;
}

void levelscreen::touchHome() {
  context().audio().playEffect(kClickSound);
  ScreenKit::pulse(homeButton);
  Navigation::toMainScreen();
}

void levelscreen::touch_enable() { setTouchEnabled(true); }

void levelscreen::scene_replace() {
  if (isActivityAvailable(choice)) demoClass::ZorPromotion_HideMoreButton();
  Navigation::startActivity(choice);
}

void levelscreen::keyBackClicked() {
  if (isMultiLanguagePopupOpen) {
    demoClass::ZorPromotion_ShowMoreButton();
    isMultiLanguagePopupOpen = false;
    if (Multi_Lang_Level && Multi_Lang_Level->getParent() == this) removeChild(Multi_Lang_Level);
    Multi_Lang_Level = nullptr;
    return;
  }
  Navigation::toMainScreen();
  setKeypadEnabled(false);
}
