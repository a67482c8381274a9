#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Typed key-value store kept as one JSON object in "settings.json" in the writable directory.
// Values stay in memory until flush(), which replaces the file atomically, so the keys of one
// change written before one flush land together. A file that cannot be used (corrupt,
// truncated, unreadable, no regular file, larger than kMaxFileBytes) reads as empty and is moved
// aside as "settings.json.corrupt" (plus a counter); when it cannot be moved, flush() refuses to
// replace it.
class SettingsStore {
 public:
  using Value = std::variant<bool, int, float, std::string>;
  using Values = std::map<std::string, Value>;
  using WriteObserver = std::function<void(const std::string& key, const std::string& valueText)>;

  static constexpr const char* kFileName = "settings.json";
  // A store of a few keys is tiny; anything larger is not ours.
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;

  // Loads directory/settings.json; an empty directory gives a store that lives in memory only.
  explicit SettingsStore(std::string directory = {});

  // Getters give valueWhenAbsent when the key is missing or holds another type.
  bool getBoolForKey(const std::string& key, bool valueWhenAbsent = false) const;
  int getIntegerForKey(const std::string& key, int valueWhenAbsent = 0) const;
  float getFloatForKey(const std::string& key, float valueWhenAbsent = 0.0f) const;
  std::string getStringForKey(const std::string& key,
                              const std::string& valueWhenAbsent = {}) const;

  void setBoolForKey(const std::string& key, bool value);
  void setIntegerForKey(const std::string& key, int value);
  void setFloatForKey(const std::string& key, float value);
  void setStringForKey(const std::string& key, const std::string& value);

  // Writes the whole store to disk; false (old file intact) when it cannot or must not.
  bool flush();

  const Values& values() const { return values_; }
  // Full path of the backing file ("" for a store in memory only).
  const std::string& filePath() const { return path_; }

  // Called on every set with the value as text: true/false, integers, floats as %g, strings
  // in double quotes.
  void setWriteObserver(WriteObserver observer);

  // Reads the file format from bytes; nullopt (and *reason) when it is not a store. Entries of
  // unsupported types are dropped and counted in *dropped.
  static std::optional<Values> parse(std::string_view bytes, std::string* reason = nullptr,
                                     int* dropped = nullptr);
  static std::string serialize(const Values& values);
  static std::string valueText(const Value& value);

 private:
  void load();
  void removeStaleTemporaryFiles() const;
  void keepUnusableFileAside(const std::string& reason);
  void set(const std::string& key, Value value);

  std::string path_;
  Values values_;
  WriteObserver writeObserver_;
  bool writeProtected_ = false;
};

}  // namespace engine
