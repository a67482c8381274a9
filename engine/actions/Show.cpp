/*
 * Shows the target on any update, whatever the progress, and hands out the matching Hide action as
 * its reverse.
 */
#include "actions/Show.h"

#include "actions/Hide.h"
#include "scene/Node.h"

namespace engine {

RefPtr<Show> Show::create() { return RefPtr<Show>(new Show()); }

void Show::update(float t) {
  (void)t;
  if (target_) target_->setVisible(true);
}

RefPtr<Action> Show::clone() const { return create(); }

RefPtr<Action> Show::reverse() const { return Hide::create(); }

}  // namespace engine
