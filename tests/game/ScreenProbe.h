#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

// Small readers of what a screen shows, for the screens' tests.
namespace screenprobe {

// The file of the picture a sprite shows ("" for none).
inline std::string pictureOf(const engine::Sprite* sprite) {
  return sprite && sprite->getTexture() ? sprite->getTexture()->name() : "";
}

// Where a node's centre is on the screen (design units), through every parent and squeeze.
inline engine::Vec2 onScreen(const engine::Node* node) {
  const engine::Rect box = node->boundingBox();
  return node->getParent()->convertToWorldSpace({box.midX(), box.midY()});
}

inline int countOf(const std::vector<std::string>& played, const std::string& file) {
  return int(std::count(played.begin(), played.end(), file));
}

}  // namespace screenprobe
