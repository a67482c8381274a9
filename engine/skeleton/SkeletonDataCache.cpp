/*
 * Keeps load results in a map under one string built from both file names and the scale. A stored
 * null is a load that failed, so callers must go by `found` and not by the pointer.
 */
#include "skeleton/SkeletonDataCache.h"

#include <cstring>

namespace engine {

std::string SkeletonDataCache::key(const std::string& jsonFile, const std::string& atlasFile,
                                   float scale) {
  // File names cannot hold a NUL, so it separates the parts unambiguously.
  std::string k = jsonFile;
  k += '\0';
  k += atlasFile;
  k += '\0';
  // The float's raw bytes go into the key, so only bit-identical scales share an entry.
  char bits[sizeof scale];
  std::memcpy(bits, &scale, sizeof scale);
  k.append(bits, sizeof bits);
  return k;
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::find(const std::string& jsonFile,
                                                            const std::string& atlasFile,
                                                            float scale, bool& found) const {
  const auto it = entries_.find(key(jsonFile, atlasFile, scale));
  found = it != entries_.end();
  return found ? it->second : nullptr;
}

void SkeletonDataCache::add(const std::string& jsonFile, const std::string& atlasFile, float scale,
                            std::shared_ptr<const SkeletonData> data) {
  entries_[key(jsonFile, atlasFile, scale)] = std::move(data);
}

}  // namespace engine
