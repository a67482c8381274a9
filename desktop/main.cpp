/*
 * Parses the command line, fills the game settings and runs either the windowed player or a
 * headless run, whose result becomes the exit status. Both paths take the settings by value and
 * complete the seed and writable directory in their own way before making the driver. SDL_Quit()
 * comes after the chosen path has returned, when its local objects are already gone.
 */
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <system_error>

#include "DesktopPaths.h"
#include "GameDriverFactory.h"
#include "HeadlessMain.h"
#include "Options.h"
#include "Player.h"
#include "TemporaryDirectory.h"

namespace {

constexpr int kUsageError = 2;

// Two draws fill the high and low halves of the 64-bit seed.
std::uint64_t randomSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) | device();
}

int play(const desktop::Options& options, desktop::GameSettings settings) {
  settings.seed = options.seed.value_or(randomSeed());
  if (settings.writableDirectory.empty()) {
    settings.writableDirectory = desktop::DesktopPaths::defaultDataDirectory();
  }
  if (!settings.writableDirectory.empty()) {
    // The error code keeps a failed creation from throwing; startup goes on regardless.
    std::error_code ec;
    std::filesystem::create_directories(settings.writableDirectory, ec);
  }
  auto driver = desktop::makeGameDriver(settings);
  desktop::Player::Config config;
  config.surfaceWidth = options.width;
  config.surfaceHeight = options.height;
  const char* stats = std::getenv("VELLAMOOR_STATS");
  // Unset, empty or starting with 0 means off, so 01 is off as well.
  config.printStats = stats && *stats && *stats != '0';
  // Declared outside the if because config keeps a pointer to it, which must stay valid through
  // run().
  std::ofstream events;
  if (const char* path = std::getenv("VELLAMOOR_EVENT_LOG"); path && *path) {
    events.open(path, std::ios::binary | std::ios::trunc);
    if (events) {
      config.events = &events;
    } else {
      std::cerr << "vellamoor: cannot write the event log " << path << "\n";
    }
  }
  return desktop::Player(*driver, config).run();
}

int runHeadless(const desktop::Options& options, desktop::GameSettings settings) {
  // Headless plays start from an empty writable directory unless told otherwise, so a run
  // never depends on the last one.
  std::optional<desktop::TemporaryDirectory> scratch;
  if (settings.writableDirectory.empty()) {
    scratch.emplace("vellamoor-data");
    if (scratch->path().empty()) {
      std::cerr << "vellamoor: cannot make a temporary data directory\n";
      return 1;
    }
    settings.writableDirectory = scratch->path();
  }
  // Unlike play(), a run without a seed option gets the same seed each time.
  settings.seed = options.seed.value_or(1);
  settings.headless = true;
  // Locals are destroyed in reverse order, so the driver goes before scratch removes its
  // directory.
  auto driver = desktop::makeGameDriver(settings);
  return desktop::runHeadless(options, *driver, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = desktop::Options::parse({argv + 1, argv + argc}, &error);
  if (!options) {
    std::cerr << "vellamoor: " << error << "\n";
    return kUsageError;
  }
  if (options->help) {
    std::cout << desktop::Options::helpText();
    return 0;
  }
  desktop::GameSettings settings;
  settings.assetDirectory = desktop::DesktopPaths::assetDirectory();
  if (const std::string problem = desktop::DesktopPaths::assetProblem(settings.assetDirectory);
      !problem.empty()) {
    // An asset problem is only reported; it does not end the program.
    std::cerr << "vellamoor: " << problem << "\n";
  }
  settings.writableDirectory = options->dataDirectory;
  settings.language = options->language.empty()
                          ? desktop::Options::languageFromLocale(std::getenv("LANG"))
                          : options->language;
  const int status = options->headless ? runHeadless(*options, settings) : play(*options, settings);
  SDL_Quit();
  return status;
}
