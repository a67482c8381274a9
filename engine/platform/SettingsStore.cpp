/*
 * Keeps settings in a map that is loaded from a JSON file at construction and written back only by
 * flush. load clears leftover temporary files, then reads and parses the store; a file it cannot
 * use is renamed aside, and if that fails writeProtected_ makes flush refuse to write. The setters
 * all go through set, which notifies the observer and then changes the map, and the getters share
 * valueOr. With an empty path_ neither loading nor saving touches the disk.
 */
#include "platform/SettingsStore.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "platform/FileUtils.h"

namespace engine {

namespace {

using json = nlohmann::json;

// One JSON member as a store value; nullopt for types the store does not hold.
std::optional<SettingsStore::Value> fromJson(const json& item) {
  switch (item.type()) {
    case json::value_t::boolean:
      return SettingsStore::Value(item.get<bool>());
    // The JSON library parses non-negative integers as unsigned and negative ones as signed, so
    // both cases are needed. A number outside int, such as 3000000000, is dropped instead of
    // wrapping.
    case json::value_t::number_integer: {
      const auto n = item.get<std::int64_t>();
      if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) break;
      return SettingsStore::Value(static_cast<int>(n));
    }
    case json::value_t::number_unsigned: {
      const auto n = item.get<std::uint64_t>();
      if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) break;
      return SettingsStore::Value(static_cast<int>(n));
    }
    case json::value_t::number_float: {
      const double d = item.get<double>();
      // The negated comparison also rejects NaN, for which every ordering test is false. A value
      // like 1e300 is dropped because it does not fit a float.
      if (!(std::abs(d) <= std::numeric_limits<float>::max())) break;
      return SettingsStore::Value(static_cast<float>(d));
    }
    case json::value_t::string:
      return SettingsStore::Value(item.get<std::string>());
    default:
      break;
  }
  return std::nullopt;
}

template <class T>
T valueOr(const SettingsStore::Values& values, const std::string& key, T valueWhenAbsent) {
  const auto found = values.find(key);
  if (found == values.end()) return valueWhenAbsent;
  // Types must match exactly, with no conversion: a key stored as the integer 1 and read as a
  // float gives valueWhenAbsent.
  const T* value = std::get_if<T>(&found->second);
  return value ? *value : valueWhenAbsent;
}

}  // namespace

SettingsStore::SettingsStore(std::string directory) {
  if (directory.empty()) return;
  if (directory.back() != '/') directory += '/';
  path_ = directory + kFileName;
  load();
}

std::optional<SettingsStore::Values> SettingsStore::parse(std::string_view bytes,
                                                          std::string* reason, int* dropped) {
  // Reset before the early returns, so the caller's counter is defined even when parsing fails.
  if (dropped) *dropped = 0;
  // No exceptions: a parse error gives a discarded value.
  const json document = json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (document.is_discarded()) {
    if (reason) *reason = bytes.empty() ? "empty file" : "not valid JSON (corrupt or truncated)";
    return std::nullopt;
  }
  if (!document.is_object()) {
    if (reason) *reason = "top level is not an object";
    return std::nullopt;
  }
  Values values;
  for (const auto& [key, item] : document.items()) {
    if (auto value = fromJson(item)) {
      values.emplace(key, std::move(*value));
    } else if (dropped) {
      ++*dropped;
    }
  }
  return values;
}

std::string SettingsStore::serialize(const Values& values) {
  // Starting from an object makes an empty store come out as {}. A default json value would be
  // written as null, which parse refuses.
  json document = json::object();
  for (const auto& entry : values) {
    // visit hands over the value in its own type, so it reads back as the same one: the library
    // writes the float 2 as 2.0, not as an integer.
    std::visit([&](const auto& v) { document[entry.first] = v; }, entry.second);
  }
  // Invalid UTF-8 in a key or string is replaced rather than thrown on.
  return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Text for the write observer; serialize does not use it. %g keeps six significant digits and
// strings are quoted without escaping, so it is no substitute for the file format.
std::string SettingsStore::valueText(const Value& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(*f));
    return buffer;
  }
  return "\"" + std::get<std::string>(value) + "\"";
}

void SettingsStore::load() {
  // Runs before the existence check, so leftovers go even when no store was ever completed.
  removeStaleTemporaryFiles();
  struct stat info {};
  // lstat does not follow links, so a dangling symlink counts as a file that is present, not as a
  // store yet to be created.
  if (::lstat(path_.c_str(), &info) != 0) return;  // no store yet
  std::string reason;
  const auto bytes = FileUtils::readFile(path_, kMaxFileBytes, &reason);
  if (!bytes) {
    keepUnusableFileAside("cannot read: " + reason);
    return;
  }
  int dropped = 0;
  auto values = parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                      &reason, &dropped);
  if (!values) {
    keepUnusableFileAside(reason);
    return;
  }
  // Reached only after a successful parse, so a file that is refused leaves the map empty.
  values_ = std::move(*values);
  if (dropped > 0) {
    log("SettingsStore: \"%s\": ignored %d entries of an unsupported type", path_.c_str(), dropped);
  }
}

// A killed flush leaves its temporary file behind; nothing else ever reads one.
void SettingsStore::removeStaleTemporaryFiles() const {
  const std::filesystem::path path(path_);
  // For settings.json the prefix is ".settings.json.tmp.", which matches neither the store itself
  // nor the copies kept as ".corrupt".
  const std::string prefix = "." + path.filename().string() + ".tmp.";
  std::error_code error;
  std::filesystem::directory_iterator entries(path.parent_path(), error);
  // Cleaning up is optional: if the directory cannot be opened, loading simply goes on.
  if (error) return;
  int removed = 0;
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code removeError;
    if (std::filesystem::remove(entry.path(), removeError)) ++removed;
  }
  if (removed > 0)
    log("SettingsStore: removed %d unfinished save(s) of \"%s\"", removed, path_.c_str());
}

void SettingsStore::keepUnusableFileAside(const std::string& reason) {
  std::string aside = path_ + ".corrupt";
  std::error_code error;
  // A rename can replace an existing file, so names are tried until one is free: .corrupt, then
  // .corrupt.1, .corrupt.2 and so on. symlink_status makes a dangling link count as taken.
  for (int counter = 1; std::filesystem::symlink_status(aside, error).type() !=
                        std::filesystem::file_type::not_found;
       ++counter) {
    aside = path_ + ".corrupt." + std::to_string(counter);
  }
  std::filesystem::rename(path_, aside, error);
  if (error) {
    // What could not be read may still hold the player's choices: never save over it.
    writeProtected_ = true;
    log("SettingsStore: \"%s\" is unusable (%s) and cannot be moved aside (%s); starting empty, "
        "saves are off",
        path_.c_str(), reason.c_str(), error.message().c_str());
    return;
  }
  log("SettingsStore: \"%s\" is unusable (%s); starting empty, kept as \"%s\"", path_.c_str(),
      reason.c_str(), aside.c_str());
}

bool SettingsStore::getBoolForKey(const std::string& key, bool valueWhenAbsent) const {
  return valueOr(values_, key, valueWhenAbsent);
}

int SettingsStore::getIntegerForKey(const std::string& key, int valueWhenAbsent) const {
  return valueOr(values_, key, valueWhenAbsent);
}

float SettingsStore::getFloatForKey(const std::string& key, float valueWhenAbsent) const {
  return valueOr(values_, key, valueWhenAbsent);
}

std::string SettingsStore::getStringForKey(const std::string& key,
                                           const std::string& valueWhenAbsent) const {
  return valueOr(values_, key, valueWhenAbsent);
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) { set(key, value); }
void SettingsStore::setIntegerForKey(const std::string& key, int value) { set(key, value); }
void SettingsStore::setFloatForKey(const std::string& key, float value) { set(key, value); }
void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
  set(key, value);
}

void SettingsStore::set(const std::string& key, Value value) {
  // The observer runs before the map changes, so if it reads the store it still sees the old
  // value. It is also called when the new value equals the old one. The text has to be made before
  // value is moved from.
  if (writeObserver_) writeObserver_(key, valueText(value));
  values_[key] = std::move(value);
}

bool SettingsStore::flush() {
  // A store in memory only has nothing to save, which counts as success.
  if (path_.empty()) return true;
  // Nothing clears this flag once load has set it, so saving stays off for the life of the object.
  if (writeProtected_) {
    log("SettingsStore: not saving over \"%s\", which could not be read", path_.c_str());
    return false;
  }
  std::error_code error;
  // The error is not examined here; the result of the write below is what the caller gets.
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
  return FileUtils::writeFileAtomically(path_, serialize(values_));
}

void SettingsStore::setWriteObserver(WriteObserver observer) {
  // Replaces any earlier observer; an empty function turns notification off, since set tests it
  // before calling.
  writeObserver_ = std::move(observer);
}

}  // namespace engine
