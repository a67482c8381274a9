/*
 * Hides the target on any update, whatever the progress, and hands out the matching Show action as
 * its reverse.
 */
#include "actions/Hide.h"

#include "actions/Show.h"
#include "scene/Node.h"

namespace engine {

RefPtr<Hide> Hide::create() { return RefPtr<Hide>(new Hide()); }

void Hide::update(float t) {
  (void)t;
  if (target_) target_->setVisible(false);
}

RefPtr<Action> Hide::clone() const { return create(); }

RefPtr<Action> Hide::reverse() const { return Show::create(); }

}  // namespace engine
