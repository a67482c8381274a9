/*
 * Builds the frame list and timing for an animation, from a ready list or frame by frame.
 */
#include "actions/Animation.h"

namespace engine {

RefPtr<Animation> Animation::create() { return RefPtr<Animation>(new Animation()); }

RefPtr<Animation> Animation::create(std::vector<RefPtr<SpriteFrame>> frames, float delayPerUnit) {
  RefPtr<Animation> animation = create();
  animation->frames_ = std::move(frames);
  animation->delayPerUnit_ = delayPerUnit;
  return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) { frames_.emplace_back(frame); }

void Animation::addSpriteFrameWithFileName(const std::string& imageFile) {
  // Appended without a null check, so a missing image still takes its slot.
  frames_.push_back(SpriteFrame::create(imageFile));
}

}  // namespace engine
