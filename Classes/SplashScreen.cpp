#include "SplashScreen.h"

#include "Navigation.h"
#include "NodeTable.h"
#include "demoClass.h"

bool SplashScreen::init() {
  // clang-format off
  static const ScreenKit::NodeRow<SplashScreen> kLogo =
      {&SplashScreen::logo, "splash_corvala.png", {512, 384}, ScreenKit::Scale::Screen, 0};
  // clang-format on
  demoClass::ZorPromotion_HideMoreButton();
  setTouchEnabled(true);
  ScreenKit::buildNode(*this, kLogo);
  scheduleOnce(&SplashScreen::RunMyScene, kShowSeconds);
  return true;
}

void SplashScreen::RunMyScene() { Navigation::toMainScreen(); }
