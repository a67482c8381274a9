/*
 * Turns progress into a frame index and touches the sprite only when that index changes. Starting
 * resets the index and, if the animation asks for it, saves the sprite's current frame for stop()
 * to put back. Targets that are not sprites are left alone.
 */
#include "actions/Animate.h"

#include <algorithm>

#include "core/Assert.h"
#include "scene/Sprite.h"

namespace engine {

RefPtr<Animate> Animate::create(Animation* animation) {
  ENGINE_ASSERT(animation, "animate needs an animation");
  RefPtr<Animate> animate(new Animate());
  // A null animation that gets past the assert becomes an empty one, so animation_ can be used
  // unchecked.
  animate->animation_ = animation ? RefPtr<Animation>(animation) : Animation::create();
  animate->initWithDuration(animate->animation_->getDuration());
  return animate;
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // -1 matches no index, so a restarted action sets its first frame again.
  shown_ = -1;
  originalFrame_ = nullptr;
  auto* sprite = dynamic_cast<Sprite*>(target);
  if (sprite && animation_->getRestoreOriginalFrame()) originalFrame_ = sprite->displayFrame();
}

void Animate::stop() {
  // Only a sprite still in the scene gets its frame back; during teardown the target may be
  // half destroyed.
  auto* sprite = dynamic_cast<Sprite*>(target_);
  if (sprite && originalFrame_ && sprite->isRunning())
    sprite->setDisplayFrame(originalFrame_.get());
  originalFrame_ = nullptr;
  ActionInterval::stop();
}

void Animate::update(float t) {
  auto* sprite = dynamic_cast<Sprite*>(target_);
  const auto& frames = animation_->getFrames();
  if (!sprite || frames.empty()) return;
  // With 4 frames, t = 0.3 gives 1.2 and so index 1. At t = 0.99999 the slack lifts the product
  // past 4, and the cap holds it at 3.
  const int count = int(frames.size());
  // The slack keeps frame i from showing one step late when t·count rounds just below i.
  const int index = t >= 1.0f ? count - 1 : std::min(count - 1, int(t * float(count) + 1e-4f));
  if (index == shown_) return;
  shown_ = index;
  // A null frame still counts as shown; the sprite keeps its previous picture for that slot.
  if (SpriteFrame* frame = frames[std::size_t(index)].get()) sprite->setDisplayFrame(frame);
}

RefPtr<Action> Animate::clone() const { return create(animation_.get()); }

RefPtr<Action> Animate::reverse() const {
  // The reversed frames go into a new animation because clones share the original.
  std::vector<RefPtr<SpriteFrame>> frames(animation_->getFrames().rbegin(),
                                          animation_->getFrames().rend());
  RefPtr<Animation> reversed = Animation::create(std::move(frames), animation_->getDelayPerUnit());
  // create() leaves this flag at its default, so it is carried over by hand.
  reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
  return create(reversed.get());
}

}  // namespace engine
