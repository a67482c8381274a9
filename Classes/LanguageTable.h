#pragma once

#include <string>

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

}  // namespace LanguageTable
