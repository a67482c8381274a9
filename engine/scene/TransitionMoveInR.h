#pragma once

#include "scene/TransitionScene.h"

namespace engine {

// The incoming scene slides in from the right (x from the window width to 0) over the
// outgoing one.
class TransitionMoveInR : public TransitionScene {
 public:
  static RefPtr<TransitionMoveInR> create(float seconds, Scene* incoming);
  static RefPtr<TransitionMoveInR> create(float seconds, const RefPtr<Scene>& incoming) {
    return create(seconds, incoming.get());
  }

  std::string className() const override { return "TransitionMoveInR"; }

 protected:
  TransitionMoveInR() = default;
  void layout(float progress) override;
};

}  // namespace engine
