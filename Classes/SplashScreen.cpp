#include "SplashScreen.h"

#include "GameState.h"
#include "Navigation.h"
#include "ScreenKit.h"
#include "demoClass.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Sprite.h"

engine::RefPtr<SplashScreen> SplashScreen::create() {
  engine::RefPtr<SplashScreen> layer(new SplashScreen);
  return layer->init() ? layer : nullptr;
}

engine::RefPtr<engine::Scene> SplashScreen::scene() {
  auto layer = create();
  if (!layer) return nullptr;
  auto scene = engine::Scene::create();
  scene->addChild(layer);
  return scene;
}

bool SplashScreen::init() {
  demoClass::ZorPromotion_HideMoreButton();
  setTouchEnabled(true);
  auto sprite = engine::Sprite::create("splash_corvala.png");
  sprite->setPosition(My_ScreenSize.width / 2, My_ScreenSize.height / 2);
  ScreenKit::setScreenScale(sprite.get());
  addChild(sprite);
  logo = sprite.get();
  scheduleOnce(&SplashScreen::RunMyScene, kShowSeconds);
  return true;
}

void SplashScreen::RunMyScene() { Navigation::toMainScreen(); }
