/*
 * Does the geometry of dragging a tool: the finger is brought into the held sprite's parent space
 * before the offset is added, because positions are relative to the parent.
 */
#include "ToolDrag.h"

namespace ToolKit {

void follow(engine::Node* held, engine::Vec2 fingerInWorld, ScreenKit::Place offset) {
  if (!held) return;
  const engine::Node* parent = held->getParent();
  const engine::Vec2 finger = parent ? parent->convertToNodeSpace(fingerInWorld) : fingerInWorld;
  held->setPosition(finger + ScreenKit::pointOf(offset));
}

engine::Rect targetRect(const engine::Rect& target) {
  return {ScreenKit::pointOf({target.origin.x, target.origin.y}), target.size};
}

}  // namespace ToolKit
