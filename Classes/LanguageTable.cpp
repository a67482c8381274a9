/*
 * Turns a two-letter code into a device index, a device index into a game id and a game id into a
 * title image, by lookup in the constant tables below. The player's own pick takes a separate
 * path: storeChoice writes two settings keys, and storedChoice accepts them only together.
 */
#include "LanguageTable.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "SettingsKeys.h"
#include "core/Log.h"
#include "platform/SettingsStore.h"

namespace LanguageTable {

namespace {

// The position is the device index, so inserting or removing a code shifts the ones after it and
// breaks the numbers in kGameLanguages and kLaunchKeptIndices.
constexpr std::array<const char*, 55> kDeviceCodes = {
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", "de", "el", "em", "en",
    "eo", "es", "et", "fa", "fi", "fr", "he", "hi", "hr", "hu", "id", "it", "ja", "ka",
    "kn", "ko", "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl", "pt", "px", "ro", "ru",
    "sk", "sl", "sq", "sr", "sv", "ta", "te", "th", "tr", "uk", "ur", "vi", "zh"};

struct GameLanguage {
  int deviceIndex;
  const char* titleImage;
};

// Indexed by game id.
constexpr std::array<GameLanguage, kGameLanguageCount> kGameLanguages = {{
    {54, "Chinese(Simplified).png"},
    {19, "French.png"},
    {10, "German.png"},
    {15, "Spanish.png"},
    {41, "Russian.png"},
    {29, "Korean.png"},
    {26, "Japanese.png"},
    {34, "Dutch.png"},
    {2, "Arabic.png"},
    {21, "Hindi.png"},
    {-1, "mainscreen_title.png"},
}};

// The ten device indices used in kGameLanguages, plus 13 for English; a language added there needs
// its index here as well.
constexpr std::array<int, 11> kLaunchKeptIndices = {2, 10, 13, 15, 19, 21, 26, 29, 34, 41, 54};

}  // namespace

int deviceIndexForCode(const std::string& code) {
  for (std::size_t i = 0; i < kDeviceCodes.size(); ++i) {
    if (code == kDeviceCodes[i]) return static_cast<int>(i);
  }
  return kDeviceIndexUnknown;
}

int gameIdForDeviceIndex(int deviceIndex) {
  // Stops before the English row, whose -1 is no position in the table: 29 gives id 5, while 13
  // matches no row and falls through to 10.
  for (int id = 0; id < kEnglish; ++id) {
    if (kGameLanguages[id].deviceIndex == deviceIndex) return id;
  }
  return kEnglish;
}

bool isLaunchKeptDeviceIndex(int deviceIndex) {
  return std::find(kLaunchKeptIndices.begin(), kLaunchKeptIndices.end(), deviceIndex) !=
         kLaunchKeptIndices.end();
}

const char* titleImageForGameId(int gameId) {
  if (gameId < 0 || gameId >= kGameLanguageCount) return kGameLanguages[kEnglish].titleImage;
  return kGameLanguages[gameId].titleImage;
}

std::optional<int> storedChoice(const engine::SettingsStore& settings) {
  if (!settings.getBoolForKey(SettingsKeys::kIsLocalAppLanguage, false)) return std::nullopt;
  constexpr int kAbsent = -1;
  const int id = settings.getIntegerForKey(SettingsKeys::kMyMultiLanguageID, kAbsent);
  if (id >= 0 && id < kGameLanguageCount) return id;
  // A stored -1 and a missing key both read as kAbsent, so the key itself is looked up to log the
  // right message.
  if (settings.values().count(SettingsKeys::kMyMultiLanguageID) == 0) {
    engine::log("Language: a stored pick without a language id; using the device language");
  } else {
    engine::log("Language: stored language id %d is not one of 0-%d; using the device language", id,
                kGameLanguageCount - 1);
  }
  return std::nullopt;
}

void storeChoice(engine::SettingsStore& settings, int gameId) {
  settings.setBoolForKey(SettingsKeys::kIsLocalAppLanguage, true);
  settings.setIntegerForKey(SettingsKeys::kMyMultiLanguageID, gameId);
  settings.flush();
}

}  // namespace LanguageTable
