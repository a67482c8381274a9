#pragma once

#include "actions/Animation.h"
#include "scene/Action.h"

namespace engine {

class SpriteFrame;

// Shows the frames of an animation on a sprite, each for the animation's delay; every frame
// brings its own size. Frame i shows from i·delay on; the last stays after the end.
class Animate : public ActionInterval {
 public:
  static RefPtr<Animate> create(Animation* animation);
  static RefPtr<Animate> create(const RefPtr<Animation>& animation) {
    return create(animation.get());
  }

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  RefPtr<Action> clone() const override;
  RefPtr<Action> reverse() const override;

  Animation* getAnimation() const { return animation_.get(); }

 private:
  Animate() = default;

  RefPtr<Animation> animation_;
  RefPtr<SpriteFrame> originalFrame_;
  int shown_ = -1;
};

}  // namespace engine
