#include "GameDriverFactory.h"

#include "DemoDriver.h"

namespace desktop {

std::unique_ptr<GameDriver> makeGameDriver(const GameSettings& settings) {
  (void)settings;
  return std::make_unique<DemoDriver>();
}

}  // namespace desktop
