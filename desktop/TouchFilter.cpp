/*
 * Keeps the set of finger ids whose begin reached the game driver, and lets later events through
 * only for ids in that set.
 */
#include "TouchFilter.h"

namespace desktop {

void TouchFilter::begin(const Finger& finger) {
  if (delivered_.count(finger.id)) return;
  // The switch is read only here, so turning it off mid-touch leaves fingers already delivered in
  // play until they end or are cancelled.
  if (!delivered_.empty() && !driver_.multiTouchEnabled()) return;
  delivered_.insert(finger.id);
  driver_.touchBegin(finger);
}

void TouchFilter::move(const std::vector<Finger>& fingers) {
  const auto passing = deliveredOnly(fingers);
  if (!passing.empty()) driver_.touchesMove(passing);
}

void TouchFilter::end(const Finger& finger) {
  if (delivered_.erase(finger.id) == 0) return;
  driver_.touchEnd(finger);
}

void TouchFilter::cancel(const std::vector<Finger>& fingers) {
  const auto passing = deliveredOnly(fingers);
  for (const Finger& f : passing) delivered_.erase(f.id);
  if (!passing.empty()) driver_.touchesCancel(passing);
}

std::vector<Finger> TouchFilter::deliveredOnly(const std::vector<Finger>& fingers) const {
  std::vector<Finger> passing;
  for (const Finger& f : fingers) {
    if (delivered_.count(f.id)) passing.push_back(f);
  }
  return passing;
}

}  // namespace desktop
