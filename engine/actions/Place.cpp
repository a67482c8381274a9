/*
 * Stores a position and applies it to the target on update, ignoring the progress; a clone carries
 * the same position.
 */
#include "actions/Place.h"

#include "scene/Node.h"

namespace engine {

RefPtr<Place> Place::create(Vec2 position) {
  RefPtr<Place> action(new Place());
  action->position_ = position;
  return action;
}

void Place::update(float t) {
  (void)t;
  if (target_) target_->setPosition(position_);
}

RefPtr<Action> Place::clone() const { return create(position_); }

}  // namespace engine
