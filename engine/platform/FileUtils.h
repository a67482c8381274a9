#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where files live: the read-only asset directory the game loads by name, and the writable
// directory for the settings store and saved pictures.
class FileUtils {
 public:
  using MissingFileObserver = std::function<void(const std::string& name)>;

  // An empty writable directory means the desktop default (see defaultWritableDirectory).
  explicit FileUtils(std::string assetDirectory = {}, std::string writableDirectory = {});

  const std::string& assetDirectory() const { return assetDirectory_; }
  void setAssetDirectory(std::string directory);

  // Full path of an asset name, or "" when the file does not exist or the name is refused.
  // Names are relative to the asset directory; a name that climbs out of it ("..") is refused
  // with a log line. Absolute paths are accepted only inside the asset or writable directory
  // (the game reopens pictures it saved there).
  std::string fullPathForFilename(const std::string& name) const;
  // Whether fullPathForFilename finds the file; only stats it, never opens it.
  bool isFileExist(const std::string& name) const;

  // Whole contents of the regular file at a full path; nullopt (and *reason) when it cannot be
  // read, is no regular file (a FIFO or device never blocks the caller) or is larger than
  // maxBytes.
  static std::optional<std::vector<std::uint8_t>> readFile(const std::string& path,
                                                           std::size_t maxBytes = SIZE_MAX,
                                                           std::string* reason = nullptr);

  // The writable directory with a trailing '/', created on first use.
  std::string writableDirectory() const;
  void setWritableDirectory(std::string directory);
  // $XDG_DATA_HOME/vellamoor, else $HOME/.local/share/vellamoor.
  static std::string defaultWritableDirectory();

  // Replaces the file at path in one step: writes a temporary file in the same directory,
  // syncs it and renames it over the target. False (and the old file intact) on failure.
  static bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
  static bool writeFileAtomically(const std::string& path, std::string_view bytes);

  // Loaders call reportMissing for every asset they cannot find; the observer (the headless
  // runner's event log) sees each name.
  void setMissingFileObserver(MissingFileObserver observer);
  void reportMissing(const std::string& name) const;

  // Whether part of the asset directory is still on its way (the browser build fetches all but
  // the splash's files after the launch); what needs those files waits while it is.
  bool assetsArriving() const { return assetsArriving_; }
  void setAssetsArriving(bool arriving) { assetsArriving_ = arriving; }

 private:
  std::string assetDirectory_;
  std::string writableDirectory_;
  mutable bool writableCreated_ = false;  // created on first use
  MissingFileObserver missingObserver_;
  bool assetsArriving_ = false;
};

}  // namespace engine
