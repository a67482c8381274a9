#pragma once

#include "actions/MoveBy.h"

namespace engine {

// Moves the target to a position (design units, parent space) over the duration.
class MoveTo : public MoveBy {
 public:
  static RefPtr<MoveTo> create(float seconds, Vec2 position);

  void startWithTarget(Node* target) override;
  RefPtr<Action> clone() const override;

 private:
  MoveTo() = default;
  Vec2 end_;
};

}  // namespace engine
