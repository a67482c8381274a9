#pragma once

#include "scene/Action.h"

namespace engine {

// Does nothing for the duration (a pause inside a sequence).
class DelayTime : public ActionInterval {
 public:
  static RefPtr<DelayTime> create(float seconds);

  void update(float t) override { (void)t; }
  RefPtr<Action> clone() const override;

 private:
  DelayTime() = default;
};

}  // namespace engine
