/*
 * Writes a pose straight into a skeleton's bones, slots and draw order. Curve timelines go first,
 * then attachment switches, then the draw order; a timeline with nothing to give at the requested
 * time leaves its property as it was. Bone values combine with the setup pose, not the current
 * one, so applying the same time twice does not accumulate.
 */
#include "skeleton/SpineAnimation.h"

#include "skeleton/Skeleton.h"

namespace engine {
namespace {

using Kind = CurveTimeline::Kind;

// Rotation, translation and shear are added to the setup value, while scale multiplies it: setup
// scaleX 2 with a value of 1.5 gives 3. Single-axis kinds carry their value in v[0], even for y.
void applyToBone(Kind kind, const std::array<float, 4>& v, const BoneData& setup, Bone& bone) {
  switch (kind) {
    case Kind::Rotate:
      bone.rotation = setup.rotation + v[0];
      break;
    case Kind::Translate:
      bone.x = setup.x + v[0];
      bone.y = setup.y + v[1];
      break;
    case Kind::TranslateX:
      bone.x = setup.x + v[0];
      break;
    case Kind::TranslateY:
      bone.y = setup.y + v[0];
      break;
    case Kind::Scale:
      bone.scaleX = setup.scaleX * v[0];
      bone.scaleY = setup.scaleY * v[1];
      break;
    case Kind::ScaleX:
      bone.scaleX = setup.scaleX * v[0];
      break;
    case Kind::ScaleY:
      bone.scaleY = setup.scaleY * v[0];
      break;
    case Kind::Shear:
      bone.shearX = setup.shearX + v[0];
      bone.shearY = setup.shearY + v[1];
      break;
    case Kind::ShearX:
      bone.shearX = setup.shearX + v[0];
      break;
    case Kind::ShearY:
      bone.shearY = setup.shearY + v[0];
      break;
    default:
      break;
  }
}

void applyToSlot(Kind kind, const std::array<float, 4>& v, Slot& slot) {
  // Colour keys are absolute.
  if (kind == Kind::Alpha) {
    slot.color.a = v[0];
    return;
  }
  slot.color.r = v[0];
  slot.color.g = v[1];
  slot.color.b = v[2];
  // Without this test a colour timeline that has no alpha would overwrite the slot's current one.
  if (kind == Kind::Color) slot.color.a = v[3];
}

}  // namespace

void SpineAnimation::apply(Skeleton& skeleton, float time) const {
  const SkeletonData& data = skeleton.data();
  std::array<float, 4> v{};
  for (const CurveTimeline& timeline : curves) {
    if (!timeline.evaluate(time, v)) continue;
    const std::size_t target = std::size_t(timeline.target());
    if (timeline.isBoneTimeline()) {
      if (target < skeleton.bones().size()) {
        applyToBone(timeline.kind(), v, data.bones[target], skeleton.bones()[target]);
      }
    } else if (target < skeleton.slots().size()) {
      applyToSlot(timeline.kind(), v, skeleton.slots()[target]);
    }
  }
  for (const AttachmentTimeline& timeline : attachments) {
    if (timeline.keys.empty() || time < timeline.keys.front().time) continue;
    if (std::size_t(timeline.slot) >= skeleton.slots().size()) continue;
    int attachment = timeline.keys.front().attachment;
    // Keys must be in ascending time order, as the scan stops at the first later one. With keys at
    // 0, 1 and 2, time 1.5 picks the key at 1.
    for (const AttachmentTimeline::Key& key : timeline.keys) {
      if (key.time > time) break;
      attachment = key.attachment;
    }
    skeleton.slots()[std::size_t(timeline.slot)].attachment = attachment;
  }
  applyDrawOrder(skeleton, time);
}

void SpineAnimation::applyDrawOrder(Skeleton& skeleton, float time) const {
  const auto& keys = drawOrder.keys;
  if (keys.empty() || time < keys.front().time) return;
  const DrawOrderTimeline::Key* current = &keys.front();
  for (const DrawOrderTimeline::Key& key : keys) {
    if (key.time > time) break;
    current = &key;
  }
  // An order whose length differs from the skeleton's is ignored, and the current order stays.
  if (current->order.empty()) {
    skeleton.setDrawOrderToSetupPose();
  } else if (current->order.size() == skeleton.drawOrder().size()) {
    skeleton.drawOrder() = current->order;
  }
}

}  // namespace engine
