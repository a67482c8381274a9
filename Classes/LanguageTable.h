#pragma once

#include <optional>
#include <string>

namespace engine {
class SettingsStore;
}

// The two numberings of languages: the device-language index the platform answers (position of
// the two-letter code in a fixed table) and the game's own language id 0..10 kept in LanguageID.
namespace LanguageTable {

constexpr int kDeviceIndexUnknown = 13;  // "en", also the answer for codes not in the table
constexpr int kGameLanguageCount = 11;
constexpr int kEnglish = 10;

// Index of a lowercase two-letter code in the device table (exact, case-sensitive); 13 if absent.
int deviceIndexForCode(const std::string& code);

// Game id selected by a device index; every index without a row of its own gives English (10).
int gameIdForDeviceIndex(int deviceIndex);

// At launch only these device indices are kept as they are; any other becomes 13.
bool isLaunchKeptDeviceIndex(int deviceIndex);

// Main-screen title image of a game id; ids outside 0..10 show the English title.
const char* titleImageForGameId(int gameId);

// The player's stored pick: the id when "IsLocalAppLanguage" is set and "MyMultiLanguageID" holds
// a game id 0..10; nullopt otherwise (a pick without a valid id is logged and counts as none).
std::optional<int> storedChoice(const engine::SettingsStore& settings);

// Stores a pick: both keys in one flush, so that an interrupted save keeps both or neither.
void storeChoice(engine::SettingsStore& settings, int gameId);

}  // namespace LanguageTable
