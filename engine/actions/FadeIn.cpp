/*
 * Sets opacity straight from progress, whatever the target had before; the reverse is a FadeOut of
 * equal length.
 */
#include "actions/FadeIn.h"

#include <cstdint>

#include "actions/FadeOut.h"
#include "scene/Node.h"

namespace engine {

RefPtr<FadeIn> FadeIn::create(float seconds) {
  RefPtr<FadeIn> action(new FadeIn());
  action->initWithDuration(seconds);
  return action;
}

void FadeIn::update(float t) {
  // The cast truncates: t = 0.5 gives 127.
  if (target_) target_->setOpacity(std::uint8_t(255.0f * t));
}

RefPtr<Action> FadeIn::clone() const { return create(duration_); }

RefPtr<Action> FadeIn::reverse() const { return FadeOut::create(duration_); }

}  // namespace engine
