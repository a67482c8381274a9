/*
 * Splits one progress range between two actions at split_ and rescales each part to 0..1 for its
 * action. Starting is lazy: the first update starts the first action, and crossing the split
 * finishes it before the second starts. Longer lists become sequences within sequences.
 */
#include "actions/Sequence.h"

#include "actions/DelayTime.h"
#include "core/Assert.h"

namespace engine {

RefPtr<Sequence> Sequence::create(ActionList actions) {
  std::erase_if(actions, [](const RefPtr<FiniteTimeAction>& a) { return !a; });
  ENGINE_ASSERT(!actions.empty(), "a sequence needs at least one action");
  return nestInPairs(std::move(actions), &createWithTwoActions);
}

RefPtr<Sequence> Sequence::createWithTwoActions(RefPtr<FiniteTimeAction> first,
                                                RefPtr<FiniteTimeAction> second) {
  if (!first) first = DelayTime::create(0.0f);
  if (!second) second = DelayTime::create(0.0f);
  RefPtr<Sequence> sequence(new Sequence());
  const float total = first->getDuration() + second->getDuration();
  sequence->initWithDuration(total);
  // Durations of 1 s and 3 s give 0.25. A total of zero gives 0, so the first update goes through
  // both actions.
  sequence->split_ = total > 0.0f ? first->getDuration() / total : 0.0f;
  sequence->actions_[0] = std::move(first);
  sequence->actions_[1] = std::move(second);
  return sequence;
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  running_ = -1;
}

void Sequence::stop() {
  const int running = running_;
  // Marked finished before the child is stopped, so a nested stop() or update() does not reach the
  // child again.
  running_ = 2;
  if (running == 0 || running == 1) actions_[running]->stop();
  ActionInterval::stop();
}

void Sequence::update(float t) {
  // Every call below may end this sequence (a call action stopping its node's actions); the
  // target turns null then and the rest is skipped.
  if (!target_ || running_ == 2) return;
  const bool second = t >= split_;
  if (running_ == -1) {
    running_ = 0;
    actions_[0]->startWithTarget(target_);
    if (!target_) return;
  }
  if (second && running_ == 0) {
    // Gives the first action its end state even when one large step skips the whole of it.
    actions_[0]->update(1.0f);
    if (!target_) return;
    running_ = 1;
    actions_[0]->stop();
    if (!target_) return;
    actions_[1]->startWithTarget(target_);
    if (!target_) return;
  }
  if (second) {
    // With a split of 0.25, t = 0.625 becomes 0.375 / 0.75 = 0.5. A split of 1 would divide by
    // zero, so the second action goes straight to its end.
    actions_[1]->update(split_ < 1.0f ? (t - split_) / (1.0f - split_) : 1.0f);
  } else if (running_ == 0) {
    actions_[0]->update(split_ > 0.0f ? t / split_ : 1.0f);
  }
}

RefPtr<Action> Sequence::clone() const {
  return createWithTwoActions(asFinite(actions_[0]->clone()), asFinite(actions_[1]->clone()));
}

RefPtr<Action> Sequence::reverse() const {
  return createWithTwoActions(asFinite(actions_[1]->reverse()), asFinite(actions_[0]->reverse()));
}

}  // namespace engine
