/*
 * Finds the player's folders by trying the environment first and places derived from it or from
 * the executable next, and words the complaint about an unusable asset folder. File system queries
 * report through error codes instead of throwing.
 */
#include "DesktopPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef VELLAMOOR_DEFAULT_ASSET_DIR
#define VELLAMOOR_DEFAULT_ASSET_DIR "assets"
#endif

namespace desktop {

namespace fs = std::filesystem;

std::string DesktopPaths::executableDirectory() {
  std::error_code ec;
  // Linux keeps this link to the running program; where it cannot be read the result is empty.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

std::string DesktopPaths::assetDirectory() {
  // A set but empty variable counts as unset; any other value is returned without a look at the
  // disk.
  if (const char* env = std::getenv("VELLAMOOR_ASSET_DIR"); env && *env) return env;
  const std::string here = executableDirectory();
  if (!here.empty()) {
    std::error_code ec;
    for (const fs::path& candidate : {fs::path(here) / "assets", fs::path(here) / "../../assets"}) {
      // For /src/build/desktop the second candidate folds to /src/assets.
      if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
    }
  }
  return VELLAMOOR_DEFAULT_ASSET_DIR;
}

std::string DesktopPaths::assetProblem(const std::string& directory) {
  std::error_code ec;
  const char* state = nullptr;
  if (!fs::is_directory(directory, ec)) {
    state = "is missing";
  } else {
    const fs::directory_iterator first(directory, ec);
    if (ec) {
      state = "cannot be read";
    } else if (first == fs::directory_iterator()) {
      state = "is empty";
    }
  }
  if (!state) return {};
  return "the asset folder " + directory + " " + state +
         ": make the assets with \"cmake --build build --target assets\" (scripts/play does it)";
}

std::string DesktopPaths::defaultDataDirectory() {
  // Relative values are passed over, as they would depend on the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    return (fs::path(xdg) / "vellamoor").string();
  }
  if (const char* home = std::getenv("HOME"); home && *home == '/') {
    return (fs::path(home) / ".local/share/vellamoor").string();
  }
  return {};
}

}  // namespace desktop
