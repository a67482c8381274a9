#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "GameDriver.h"

namespace desktop {

// What the game is started with.
struct GameSettings {
  std::string assetDirectory;
  std::string writableDirectory;
  std::string language;  // two-letter device language
  std::uint64_t seed = 1;
  bool headless = false;  // recording audio and no JVM start-up cost beyond the bridge's
};

// The game behind the driver interface (the demo until the game's entry points are built in).
std::unique_ptr<GameDriver> makeGameDriver(const GameSettings& settings);

}  // namespace desktop
