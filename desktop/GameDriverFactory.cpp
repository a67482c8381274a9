/*
 * Makes the engine-backed driver, so callers need only the GameDriver interface.
 */
#include "GameDriverFactory.h"

#include "GameEngineDriver.h"

namespace desktop {

std::unique_ptr<GameDriver> makeGameDriver(const GameSettings& settings) {
  return std::make_unique<GameEngineDriver>(settings);
}

}  // namespace desktop
