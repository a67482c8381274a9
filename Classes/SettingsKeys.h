#pragma once

// Every key of the engine's settings store the game reads or writes (each write is flushed at
// once by its writer).
namespace SettingsKeys {

// bool, absent false: the player picked a language in the language popup.
constexpr const char* kIsLocalAppLanguage = "IsLocalAppLanguage";
// int, absent 0: the picked language id (read only when kIsLocalAppLanguage is true).
constexpr const char* kMyMultiLanguageID = "MyMultiLanguageID";
// float, absent 0.0: 1.0 at launch, then the view scale after each host request.
constexpr const char* kScaleRatio = "Scale_Ratio";
// bool, absent false: true at launch; the banner sits at the bottom of the screen.
constexpr const char* kAdGravityBottom = "Ad_Gravity_Bottom";
// bool, absent false: written by the host's rewarded-video callbacks, never read.
constexpr const char* kIsAdColonyAdAvailable = "isAdColonyAdAvailable";

}  // namespace SettingsKeys
