#include "SplashScreen.h"

#include "Navigation.h"
#include "NodeTable.h"
#include "demoClass.h"
#include "mainscreen.h"
#include "platform/FileUtils.h"
#include "platform/TextureCache.h"
#include "scene/EngineContext.h"

bool SplashScreen::init() {
  // clang-format off
  static const ScreenKit::NodeRow<SplashScreen> kLogo =
      {&SplashScreen::logo, "splash_corvala.png", {512, 384}, ScreenKit::Scale::Screen, 0};
  // clang-format on
  demoClass::ZorPromotion_HideMoreButton();
  setTouchEnabled(true);
  ScreenKit::buildNode(*this, kLogo);
  scheduleOnce(&SplashScreen::RunMyScene, kShowSeconds);
  schedule(&SplashScreen::decodeAhead, 0.0f);
  return true;
}

void SplashScreen::RunMyScene() {
  if (!context().files().assetsArriving()) {
    Navigation::toMainScreen();
    return;
  }
  engine::log("Splash: waiting for the game's files before the main screen");
  schedule(&SplashScreen::waitForFiles, 0.0f);
}

// Each frame until the files are in.
void SplashScreen::waitForFiles() {
  if (context().files().assetsArriving()) return;
  unschedule(&SplashScreen::waitForFiles);
  Navigation::toMainScreen();
}

// Not in the first frame, which should come at once; missing files are left to the main screen
// to report.
void SplashScreen::decodeAhead() {
  if (framesShown++ == 0 || context().files().assetsArriving()) return;
  if (!aheadListed) {
    aheadFiles = mainscreen::pictureFiles();
    aheadListed = true;
  }
  if (aheadNext >= aheadFiles.size()) {
    unschedule(&SplashScreen::decodeAhead);
    return;
  }
  const std::string& file = aheadFiles[aheadNext++];
  if (context().files().isFileExist(file)) context().textureCache().addImage(file);
}
