#pragma once

#include "scene/Action.h"

namespace engine {

// Scales the target to a scale (uniform or per axis) over the duration.
class ScaleTo : public ActionInterval {
 public:
  static RefPtr<ScaleTo> create(float seconds, float scale);
  static RefPtr<ScaleTo> create(float seconds, float scaleX, float scaleY);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  RefPtr<Action> clone() const override;

 protected:
  ScaleTo() = default;
  bool initWithDuration(float seconds, float scaleX, float scaleY);

  float startX_ = 1.0f, startY_ = 1.0f;
  float endX_ = 1.0f, endY_ = 1.0f;
  float deltaX_ = 0.0f, deltaY_ = 0.0f;
};

}  // namespace engine
