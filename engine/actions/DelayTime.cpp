/*
 * Makes an interval action from nothing but a duration, which a clone repeats.
 */
#include "actions/DelayTime.h"

namespace engine {

RefPtr<DelayTime> DelayTime::create(float seconds) {
  RefPtr<DelayTime> action(new DelayTime());
  action->initWithDuration(seconds);
  return action;
}

RefPtr<Action> DelayTime::clone() const { return create(duration_); }

}  // namespace engine
