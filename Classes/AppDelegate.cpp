/*
 * Sets up the game at launch and quiets or revives it when the app leaves or returns to the
 * screen. Launch fills the shared variables of GameState first (screen size, scale ratio,
 * language) and creates the splash scene last, so that scene finds them set. Engine services are
 * reached through context(), which dereferences the current context unchecked; this is why the
 * three application callbacks test for it first.
 */
#include "AppDelegate.h"

#include <array>

#include "Config.h"
#include "GameState.h"
#include "GoogleAnalytics.h"
#include "LanguageTable.h"
#include "SettingsKeys.h"
#include "SplashScreen.h"
#include "demoClass.h"
#include "platform/SettingsStore.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"

namespace {

struct ScaleRatioRow {
  float width;
  float height;
  float ratio;
};

// First match wins; every other size gets kOtherRatio.
constexpr std::array<ScaleRatioRow, 5> kScaleRatios = {{
    {1024, 600, 0.82f},
    {960, 540, 0.8f},
    {1776, 1080, 0.82f},
    {1920, 1080, 0.8f},
    {1280, 720, 0.8f},
}};
constexpr float kOtherRatio = 0.85f;

engine::EngineContext& context() { return *engine::EngineContext::current(); }

}  // namespace

// Both sides must match exactly: 1280 x 720 gives 0.8, whereas 1280 x 800 fits no row and gives
// 0.85.
float AppDelegate::scaleRatioForPixels(engine::Size pixels) {
  for (const ScaleRatioRow& row : kScaleRatios) {
    if (pixels.width == row.width && pixels.height == row.height) return row.ratio;
  }
  return kOtherRatio;
}

int AppDelegate::getCurrentLanguage() const {
  return LanguageTable::deviceIndexForCode(getCurrentLanguageCode());
}

bool AppDelegate::applicationDidFinishLaunching() {
  if (!engine::EngineContext::current()) return false;
  engine::Director& director = context().director();
  const engine::Size pixels = director.getFrameSize();

  // At this size POSX(), POSY() and BaseScale() all come to exactly 1, so layout works in plain
  // design units.
  My_ScreenSize = {1024.0f, 768.0f};
  director.setDesignResolutionSize(1024, 768, engine::Director::ResolutionPolicy::ExactFit);
  ScaleingRatio = scaleRatioForPixels(pixels);

  restoreLanguage();

  engine::SettingsStore& settings = context().settings();
  // Written at every launch, so whatever an earlier run left under these two keys is replaced.
  settings.setFloatForKey(SettingsKeys::kScaleRatio, 1.0f);
  settings.flush();
  settings.setBoolForKey(SettingsKeys::kAdGravityBottom, true);
  settings.flush();

  demoClass::ZorPromotion_ShowHomeScreenPopup(false);

  engine::AudioEngine& audio = context().audio();
  audio.playBackgroundMusic(kMusicFile, true);
  audio.setBackgroundMusicVolume(1.0f);
  audio.setEffectsVolume(1.0f);

  GoogleAnalytics::setTrackerWithTrackingId(Config::analyticsTrackingId());

  auto splash = SplashScreen::scene();
  if (!splash) return false;
  director.runWithScene(splash);
  return true;
}

// LanguageID holds the stored id or the raw device index until the main screen decides.
void AppDelegate::restoreLanguage() {
  engine::SettingsStore& settings = context().settings();
  const bool stored = settings.getBoolForKey(SettingsKeys::kIsLocalAppLanguage, false);
  LanguageID = stored ? settings.getIntegerForKey(SettingsKeys::kMyMultiLanguageID, 0)
                      : getCurrentLanguage();
  // Without a stored choice this passes on the raw device index, even when the check below then
  // turns LanguageID into kDeviceIndexUnknown.
  demoClass::My_LanguageCodeIs(LanguageID);
  if (stored) {
    LanguageID = settings.getIntegerForKey(SettingsKeys::kMyMultiLanguageID, 0);
    demoClass::My_LanguageCodeIs(LanguageID);
  } else if (!LanguageTable::isLaunchKeptDeviceIndex(LanguageID)) {
    LanguageID = LanguageTable::kDeviceIndexUnknown;
  }
}

void AppDelegate::applicationDidEnterBackground() {
  if (!engine::EngineContext::current()) return;
  context().director().stopAnimation();
  engine::AudioEngine& audio = context().audio();
  audio.pauseAllEffects();
  audio.setEffectsVolume(0.0f);
  audio.setBackgroundMusicVolume(0.0f);
  audio.pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
  if (!engine::EngineContext::current()) return;
  context().director().startAnimation();
  engine::AudioEngine& audio = context().audio();
  audio.resumeAllEffects();
  audio.setEffectsVolume(1.0f);
  // With the switch off the track stays paused at volume 0, as the move to the background left it.
  if (Music != 1) return;
  // The track starts over from its beginning instead of resuming.
  audio.stopBackgroundMusic();
  audio.resumeAllEffects();
  audio.playBackgroundMusic(kMusicFile, true);
  audio.setBackgroundMusicVolume(1.0f);
}
