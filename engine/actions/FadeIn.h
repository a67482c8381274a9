#pragma once

#include "scene/Action.h"

namespace engine {

// Fades the target from opacity 0 to 255 over the duration.
class FadeIn : public ActionInterval {
 public:
  static RefPtr<FadeIn> create(float seconds);

  void update(float t) override;
  RefPtr<Action> clone() const override;
  RefPtr<Action> reverse() const override;

 private:
  FadeIn() = default;
};

}  // namespace engine
