#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "skeleton/Atlas.h"
#include "skeleton/SkeletonData.h"

namespace engine {

// Reads skeleton JSON as exported by the skeleton editor (3.8 form; older curve and skin forms
// and the usual 4.x keys are tolerated). Bones, slots, the default skin's region attachments and
// bone/slot timelines are kept; other attachment types and constraints are skipped.
class SkeletonJson {
 public:
  // `scale` multiplies positions, lengths and sizes (not angles or scale values). `atlas` may be
  // null (attachments then have no region). Malformed input gives nullptr and one log line
  // naming `fileName`; a loaded file logs at most one line per kind of skipped content.
  static std::shared_ptr<SkeletonData> read(std::string_view json,
                                            std::shared_ptr<const Atlas> atlas, float scale,
                                            const std::string& fileName);

  static constexpr std::size_t kMaxBytes = 32u << 20;
  static constexpr std::size_t kMaxBones = 1024;
  static constexpr std::size_t kMaxSlots = 1024;
  static constexpr std::size_t kMaxAttachments = 16384;
  static constexpr std::size_t kMaxAnimations = 1024;
  static constexpr std::size_t kMaxKeys = 1u << 21;  // over all timelines of the file
};

}  // namespace engine
