/*
 * Reuses the relative move by working out its offset once the start position is known.
 */
#include "actions/MoveTo.h"

#include "scene/Node.h"

namespace engine {

RefPtr<MoveTo> MoveTo::create(float seconds, Vec2 position) {
  RefPtr<MoveTo> action(new MoveTo());
  action->initWithDuration(seconds, {});
  action->end_ = position;
  return action;
}

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // Must follow the base call, which captures start_.
  delta_ = end_ - start_;
}

RefPtr<Action> MoveTo::clone() const { return create(duration_, end_); }

}  // namespace engine
