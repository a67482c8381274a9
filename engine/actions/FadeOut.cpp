/*
 * Sets opacity from the progress still left, so a half transparent target jumps to 255 at the
 * start.
 */
#include "actions/FadeOut.h"

#include <cstdint>

#include "actions/FadeIn.h"
#include "scene/Node.h"

namespace engine {

RefPtr<FadeOut> FadeOut::create(float seconds) {
  RefPtr<FadeOut> action(new FadeOut());
  action->initWithDuration(seconds);
  return action;
}

void FadeOut::update(float t) {
  // t = 0.25 gives 191.25, stored as 191.
  if (target_) target_->setOpacity(std::uint8_t(255.0f * (1.0f - t)));
}

RefPtr<Action> FadeOut::clone() const { return create(duration_); }

RefPtr<Action> FadeOut::reverse() const { return FadeIn::create(duration_); }

}  // namespace engine
