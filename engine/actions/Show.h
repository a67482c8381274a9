#pragma once

#include "scene/Action.h"

namespace engine {

// Makes the target visible at once.
class Show : public ActionInstant {
 public:
  static RefPtr<Show> create();

  void update(float t) override;
  RefPtr<Action> clone() const override;
  RefPtr<Action> reverse() const override;

 private:
  Show() = default;
};

}  // namespace engine
