#pragma once

#include <cstddef>
#include <span>

#include "NodeTable.h"
#include "ScreenKit.h"
#include "core/Geometry.h"
#include "scene/Sprite.h"

// A touch-begin rule as data: where the touch must land (a node's box, or an area with a design
// origin and an unscaled size), the state it needs (opacity, tag, a flag set, a flag clear; of
// `stateOf`, else of `node`) and the operation it runs. Nodes are named as in the node table: a
// field, or an entry of a std::array member ({&Kitchen::sprites, 3}).
//
//   static const TouchCheck<Kitchen> kChecks[] = {
//       {&Kitchen::popcornPacket, &Kitchen::pickPacket, 255},
//       {&Kitchen::ovenDoor,      &Kitchen::openOven,   kAnyOpacity, 10},
//       {&Kitchen::flourBox,      &Kitchen::pickFlour,  255, kAnyTag, &Kitchen::milkDone},
//   };
//   runAllChecks(*this, kChecks, touchPoint);
constexpr int kAnyOpacity = -1;
constexpr int kAnyTag = ScreenKit::kKeepTag;

template <class L>
struct TouchCheck {
  ScreenKit::NodeRef<L> node;  // hit by its bounding box (nullptr: only `area`)
  void (L::*action)();
  int opacity = kAnyOpacity;
  int tag = kAnyTag;
  bool L::*flagSet = nullptr;
  bool L::*flagClear = nullptr;
  engine::Rect area = {};              // also hit inside this area of the layer
  ScreenKit::NodeRef<L> stateOf = {};  // whose opacity and tag count (none: `node`)
};

namespace TouchCheckKit {

// Whether the point of the layer's space lies on the node (its box in its own parent's space).
bool pointOn(const engine::Node* layer, const engine::Node* node, engine::Vec2 point);
// Whether the point lies in an area with a design origin and an unscaled size.
bool pointIn(const engine::Rect& area, engine::Vec2 point);

}  // namespace TouchCheckKit

// Whether the check holds for the point now.
template <class L>
bool holds(const L& layer, const TouchCheck<L>& check, engine::Vec2 point) {
  const engine::Node* node = check.node.node(layer);
  const bool onNode = node && TouchCheckKit::pointOn(&layer, node, point);
  if (!onNode && !TouchCheckKit::pointIn(check.area, point)) return false;
  const engine::Node* state = check.stateOf.empty() ? node : check.stateOf.node(layer);
  if (check.opacity != kAnyOpacity && (!state || state->getOpacity() != check.opacity))
    return false;
  if (check.tag != kAnyTag && (!state || state->getTag() != check.tag)) return false;
  if (check.flagSet && !(layer.*check.flagSet)) return false;
  if (check.flagClear && (layer.*check.flagClear)) return false;
  return true;
}

// Every check in order whose condition holds (each judged after the ones before ran); returns
// how many ran.
template <class L>
int runAllChecks(L& layer, std::span<const TouchCheck<L>> checks, engine::Vec2 point) {
  int ran = 0;
  for (const TouchCheck<L>& check : checks) {
    if (!holds(layer, check, point)) continue;
    (layer.*check.action)();
    ++ran;
  }
  return ran;
}

// The first check that holds; null when none does.
template <class L>
const TouchCheck<L>* runFirstCheck(L& layer, std::span<const TouchCheck<L>> checks,
                                   engine::Vec2 point) {
  for (const TouchCheck<L>& check : checks) {
    if (!holds(layer, check, point)) continue;
    (layer.*check.action)();
    return &check;
  }
  return nullptr;
}

template <class L, std::size_t N>
int runAllChecks(L& layer, const TouchCheck<L> (&checks)[N], engine::Vec2 point) {
  return runAllChecks(layer, std::span<const TouchCheck<L>>(checks, N), point);
}

template <class L, std::size_t N>
const TouchCheck<L>* runFirstCheck(L& layer, const TouchCheck<L> (&checks)[N], engine::Vec2 point) {
  return runFirstCheck(layer, std::span<const TouchCheck<L>>(checks, N), point);
}
