#pragma once

#include "actions/ScaleTo.h"

namespace engine {

// Multiplies the target's scale by a factor (uniform or per axis) over the duration.
class ScaleBy : public ScaleTo {
 public:
  static RefPtr<ScaleBy> create(float seconds, float factor);
  static RefPtr<ScaleBy> create(float seconds, float factorX, float factorY);

  void startWithTarget(Node* target) override;
  RefPtr<Action> clone() const override;
  RefPtr<Action> reverse() const override;

 private:
  ScaleBy() = default;
  float factorX_ = 1.0f, factorY_ = 1.0f;
};

}  // namespace engine
