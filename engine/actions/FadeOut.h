#pragma once

#include "scene/Action.h"

namespace engine {

// Fades the target from opacity 255 to 0 over the duration.
class FadeOut : public ActionInterval {
 public:
  static RefPtr<FadeOut> create(float seconds);

  void update(float t) override;
  RefPtr<Action> clone() const override;
  RefPtr<Action> reverse() const override;

 private:
  FadeOut() = default;
};

}  // namespace engine
