#pragma once

#include <cstdint>

#include "scene/Action.h"

namespace engine {

// Changes the target's opacity from its current value to `opacity` over the duration.
class FadeTo : public ActionInterval {
 public:
  static RefPtr<FadeTo> create(float seconds, std::uint8_t opacity);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  RefPtr<Action> clone() const override;

 private:
  FadeTo() = default;
  std::uint8_t end_ = 255;
  std::uint8_t start_ = 255;
};

}  // namespace engine
