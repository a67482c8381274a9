#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Geometry.h"
#include "skeleton/Atlas.h"
#include "skeleton/SpineAnimation.h"

namespace engine {

// How a bone takes on its parent's transform.
enum class TransformMode {
  Normal,
  OnlyTranslation,
  NoRotationOrReflection,
  NoScale,
  NoScaleOrReflection
};

// Setup pose of a bone, in its parent's space (skeleton units, degrees counter-clockwise).
struct BoneData {
  std::string name;
  int parent = -1;  // always an earlier bone
  float length = 0;
  float x = 0, y = 0, rotation = 0;
  float scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  TransformMode mode = TransformMode::Normal;
};

enum class SlotBlend { Normal, Additive, Multiply, Screen };

struct SlotData {
  std::string name;
  int bone = 0;
  Color4F color;
  int attachment = -1;  // setup attachment: index into the slot's attachments, -1 = none
  SlotBlend blend = SlotBlend::Normal;
};

// A textured rectangle attached to a slot's bone.
struct RegionAttachment {
  std::string name;  // the key slots and timelines use
  std::string path;  // atlas region name
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  Color4F color;
  int region = -1;  // atlas region, -1 when the atlas has none of that name (not drawn)
  // Quad corners BL, TL, TR, BR in the bone's space.
  std::array<Vec2, 4> corners{};
};

// Everything loaded from one skeleton file: immutable, shared by every skeleton made from it.
class SkeletonData {
 public:
  std::string fileName;
  std::string version;  // editor version that wrote the file
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;                             // in setup draw order
  std::vector<std::vector<RegionAttachment>> attachments;  // per slot, the default skin's
  std::vector<SpineAnimation> animations;
  std::shared_ptr<const Atlas> atlas;  // may be null

  int findBone(std::string_view name) const;
  int findSlot(std::string_view name) const;
  int findAttachment(int slot, std::string_view name) const;
  const SpineAnimation* findAnimation(std::string_view name) const;
};

}  // namespace engine
