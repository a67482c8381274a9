#pragma once

#include "scene/Action.h"

namespace engine {

// Makes the target invisible at once.
class Hide : public ActionInstant {
 public:
  static RefPtr<Hide> create();

  void update(float t) override;
  RefPtr<Action> clone() const override;
  RefPtr<Action> reverse() const override;

 private:
  Hide() = default;
};

}  // namespace engine
