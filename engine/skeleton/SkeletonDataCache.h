#pragma once

#include <map>
#include <memory>
#include <string>

#include "skeleton/SkeletonData.h"

namespace engine {

// Skeleton files read once per engine context: every skeleton node made from the same JSON,
// atlas and load scale shares one SkeletonData. A file that failed to load stays failed (it is
// not read and logged again at each scene build).
class SkeletonDataCache {
 public:
  // The cached result for these files, or nullptr with `found` false when not yet loaded.
  std::shared_ptr<const SkeletonData> find(const std::string& jsonFile,
                                           const std::string& atlasFile, float scale,
                                           bool& found) const;
  void add(const std::string& jsonFile, const std::string& atlasFile, float scale,
           std::shared_ptr<const SkeletonData> data);
  std::size_t size() const { return entries_.size(); }

 private:
  static std::string key(const std::string& jsonFile, const std::string& atlasFile, float scale);

  std::map<std::string, std::shared_ptr<const SkeletonData>> entries_;
};

}  // namespace engine
