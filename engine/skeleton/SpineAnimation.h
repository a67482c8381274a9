#pragma once

#include <string>
#include <vector>

#include "skeleton/CurveTimeline.h"

namespace engine {

class Skeleton;

// Switches a slot's visible attachment at key times (always stepped).
struct AttachmentTimeline {
  struct Key {
    float time = 0;
    int attachment = -1;  // index into the slot's attachments; -1 = none
  };
  int slot = 0;
  std::vector<Key> keys;
};

// Changes the order slots are drawn in at key times (always stepped).
struct DrawOrderTimeline {
  struct Key {
    float time = 0;
    std::vector<int> order;  // slot indices, first drawn first; empty = the setup order
  };
  std::vector<Key> keys;
};

// A named set of timelines. Applying it poses the skeleton relative to its setup pose.
class SpineAnimation {
 public:
  std::string name;
  float duration = 0;  // seconds: the last key time of any timeline
  std::vector<CurveTimeline> curves;
  std::vector<AttachmentTimeline> attachments;
  DrawOrderTimeline drawOrder;

  // Poses `skeleton` at `time` seconds; properties without keys are left alone.
  void apply(Skeleton& skeleton, float time) const;

 private:
  void applyDrawOrder(Skeleton& skeleton, float time) const;
};

}  // namespace engine
