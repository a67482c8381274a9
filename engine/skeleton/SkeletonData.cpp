/*
 * Finds bones, slots, attachments and animations by name with a linear scan; the first match wins,
 * and a miss gives -1, or null for an animation.
 */
#include "skeleton/SkeletonData.h"

namespace engine {
namespace {

template <class T>
int indexByName(const std::vector<T>& items, std::string_view name) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].name == name) return int(i);
  }
  return -1;
}

}  // namespace

int SkeletonData::findBone(std::string_view name) const { return indexByName(bones, name); }

int SkeletonData::findSlot(std::string_view name) const { return indexByName(slots, name); }

int SkeletonData::findAttachment(int slot, std::string_view name) const {
  // A slot index of -1 from a failed findSlot can be passed straight in and gives -1 again.
  if (slot < 0 || std::size_t(slot) >= attachments.size()) return -1;
  return indexByName(attachments[std::size_t(slot)], name);
}

const SpineAnimation* SkeletonData::findAnimation(std::string_view name) const {
  const int i = indexByName(animations, name);
  return i < 0 ? nullptr : &animations[std::size_t(i)];
}

}  // namespace engine
