/*
 * Slides the incoming scene linearly to x = 0; with a width of 800, progress 0.25 puts it at x =
 * 600.
 */
#include "scene/TransitionMoveInR.h"

namespace engine {

RefPtr<TransitionMoveInR> TransitionMoveInR::create(float seconds, Scene* incoming) {
  if (!incoming) return nullptr;
  RefPtr<TransitionMoveInR> transition(new TransitionMoveInR());
  transition->initWithDuration(seconds, incoming);
  return transition;
}

void TransitionMoveInR::layout(float progress) {
  if (in_) in_->setPosition(getContentSize().width * (1.0f - progress), 0.0f);
}

}  // namespace engine
