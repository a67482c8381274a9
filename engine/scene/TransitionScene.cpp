/*
 * Runs the timing of a scene change: begin() places and enters the incoming scene, advance() turns
 * elapsed time into a progress for the subclass's layout(), and finish() cleans up the outgoing
 * scene and hands over the incoming one.
 */
#include "scene/TransitionScene.h"

#include <algorithm>

namespace engine {

bool TransitionScene::initWithDuration(float seconds, Scene* incoming) {
  duration_ = std::max(seconds, 0.0f);
  in_ = incoming;
  return incoming != nullptr;
}

void TransitionScene::begin(Scene* outgoing) {
  out_ = outgoing;
  elapsed_ = 0.0;
  layout(0.0f);
  // The incoming scene runs (actions, callbacks) while it slides in.
  if (in_) in_->onEnter();
}

void TransitionScene::advance(float dt) {
  elapsed_ += dt;
  const double p = duration_ > 0.0f ? std::min(elapsed_ / double(duration_), 1.0) : 1.0;
  // isFinished() allows a tiny tolerance, so the last step is forced to exactly 1.
  layout(isFinished() ? 1.0f : float(p));
}

RefPtr<Scene> TransitionScene::finish() {
  layout(1.0f);
  if (out_) {
    if (out_->isRunning()) out_->onExit();
    out_->cleanup();
    out_ = nullptr;
  }
  return std::move(in_);
}

void TransitionScene::visit(Canvas& canvas, const AffineTransform& parentTransform) {
  if (out_) out_->visit(canvas, parentTransform);
  if (in_) in_->visit(canvas, parentTransform);
}

}  // namespace engine
