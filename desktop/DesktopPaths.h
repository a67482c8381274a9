#pragma once

#include <string>

namespace desktop {

// Where the player finds its assets and keeps its writable files.
class DesktopPaths {
 public:
  // $VELLAMOOR_ASSET_DIR, else an "assets" folder next to the executable or two levels up
  // (the source tree's, for build/desktop/vellamoor), else the directory the build names.
  static std::string assetDirectory();
  // One line saying that `directory` is missing or empty and how to make the assets; "" when it
  // holds files.
  static std::string assetProblem(const std::string& directory);
  // $XDG_DATA_HOME/vellamoor, else ~/.local/share/vellamoor (empty when neither is known).
  static std::string defaultDataDirectory();
  // Directory of the running executable ("" when unknown).
  static std::string executableDirectory();
};

}  // namespace desktop
