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
  bool headless = false;  // recording audio on the virtual clock, no sound device
  bool startHost = true;  // the desktop host in an embedded JVM (when a JDK is present)
};

// The game behind the driver interface.
std::unique_ptr<GameDriver> makeGameDriver(const GameSettings& settings);

}  // namespace desktop
