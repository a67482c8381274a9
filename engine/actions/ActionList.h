#pragma once

#include <vector>

#include "actions/DelayTime.h"
#include "scene/Action.h"

namespace engine {

// Sequence and spawn hold two actions each; a longer list becomes pairs nested from the left.
using ActionList = std::vector<RefPtr<FiniteTimeAction>>;

// The arguments of a variadic create as one list, in order.
template <class... A>
ActionList actionList(const RefPtr<A>&... actions) {
  return ActionList{RefPtr<FiniteTimeAction>(actions)...};
}

// `action` as a finite action; null when it is none (clone and reverse hand back plain actions).
inline RefPtr<FiniteTimeAction> asFinite(const RefPtr<Action>& action) {
  return RefPtr<FiniteTimeAction>(dynamic_cast<FiniteTimeAction*>(action.get()));
}

// pair(pair(a, b), c) and so on for `actions` (none null); a list shorter than two is padded with
// zero delays.
template <class P>
RefPtr<P> nestInPairs(ActionList actions,
                      RefPtr<P> (*pair)(RefPtr<FiniteTimeAction>, RefPtr<FiniteTimeAction>)) {
  while (actions.size() < 2) actions.push_back(DelayTime::create(0.0f));
  RefPtr<P> nested = pair(actions[0], actions[1]);
  for (std::size_t i = 2; i < actions.size(); ++i) nested = pair(nested, actions[i]);
  return nested;
}

}  // namespace engine
