#pragma once

#include "core/Color.h"
#include "scene/Action.h"

namespace engine {

// Changes the target's colour from its current value to `color` over the duration.
class TintTo : public ActionInterval {
 public:
  static RefPtr<TintTo> create(float seconds, Color3B color);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  RefPtr<Action> clone() const override;

 private:
  TintTo() = default;
  Color3B end_;
  Color3B start_;
};

}  // namespace engine
