/*
 * Feeds the same progress value to two actions of equal length, padding the shorter one with a
 * delay at creation. Longer lists become nested pairs. Starting or updating the first child may
 * stop the whole spawn, so target_ is checked before the second is touched.
 */
#include "actions/Spawn.h"

#include <algorithm>

#include "actions/DelayTime.h"
#include "actions/Sequence.h"
#include "core/Assert.h"

namespace engine {

namespace {
// A 1 s action in a 3 s spawn becomes a sequence with a 2 s delay, so it reaches its end at a
// third of the progress.
RefPtr<FiniteTimeAction> padded(RefPtr<FiniteTimeAction> action, float duration) {
  const float missing = duration - action->getDuration();
  if (missing <= 0.0f) return action;
  return Sequence::createWithTwoActions(std::move(action), DelayTime::create(missing));
}
}  // namespace

RefPtr<Spawn> Spawn::create(ActionList actions) {
  std::erase_if(actions, [](const RefPtr<FiniteTimeAction>& a) { return !a; });
  ENGINE_ASSERT(!actions.empty(), "a spawn needs at least one action");
  return nestInPairs(std::move(actions), &createWithTwoActions);
}

RefPtr<Spawn> Spawn::createWithTwoActions(RefPtr<FiniteTimeAction> first,
                                          RefPtr<FiniteTimeAction> second) {
  if (!first) first = DelayTime::create(0.0f);
  if (!second) second = DelayTime::create(0.0f);
  RefPtr<Spawn> spawn(new Spawn());
  // Taken before the pointers are moved from below.
  const float duration = std::max(first->getDuration(), second->getDuration());
  spawn->initWithDuration(duration);
  spawn->actions_[0] = padded(std::move(first), duration);
  spawn->actions_[1] = padded(std::move(second), duration);
  return spawn;
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  running_ = true;
  actions_[0]->startWithTarget(target);
  if (target_) actions_[1]->startWithTarget(target);
}

void Spawn::stop() {
  if (running_) {
    // Cleared first so that a nested stop() does not stop the children again.
    running_ = false;
    actions_[0]->stop();
    actions_[1]->stop();
  }
  ActionInterval::stop();
}

void Spawn::update(float t) {
  if (!target_) return;
  actions_[0]->update(t);
  if (target_) actions_[1]->update(t);
}

RefPtr<Action> Spawn::clone() const {
  return createWithTwoActions(asFinite(actions_[0]->clone()), asFinite(actions_[1]->clone()));
}

RefPtr<Action> Spawn::reverse() const {
  // A padded child is a sequence and swaps its order in reverse, so its delay comes first and both
  // children still end together.
  return createWithTwoActions(asFinite(actions_[0]->reverse()), asFinite(actions_[1]->reverse()));
}

}  // namespace engine
