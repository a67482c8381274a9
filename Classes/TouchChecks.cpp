/*
 * Decides whether a touch lands on a node or in a design-placed area.
 */
#include "TouchChecks.h"

namespace TouchCheckKit {

bool pointOn(const engine::Node* layer, const engine::Node* node, engine::Vec2 point) {
  const engine::Node* parent = node->getParent();
  // A direct child of the layer shares the point's space, so no conversion is needed; a node
  // without a parent is tested the same way.
  if (!parent || parent == layer) return ScreenKit::hits(node, point);
  return ScreenKit::hits(node, parent->convertToNodeSpace(layer->convertToWorldSpace(point)));
}

bool pointIn(const engine::Rect& area, engine::Vec2 point) {
  if (area.size.width <= 0.0f || area.size.height <= 0.0f) return false;
  const engine::Rect placed{ScreenKit::pointOf({area.origin.x, area.origin.y}), area.size};
  return placed.containsPoint(point);
}

}  // namespace TouchCheckKit
