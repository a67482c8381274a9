#pragma once

#include <cstdint>

#include "scene/Node.h"

// Opacity as step state: an item that may be picked up is offered (255); a used or placed item
// is 254 (looks the same); a finished one is dimmed to 150; 0 is gone.
namespace Opacity {

constexpr std::uint8_t kOffered = 255;
constexpr std::uint8_t kUsed = 254;
constexpr std::uint8_t kDimmed = 150;
constexpr std::uint8_t kGone = 0;

inline bool isOffered(const engine::Node* node) { return node->getOpacity() == kOffered; }
inline bool isUsed(const engine::Node* node) { return node->getOpacity() == kUsed; }
inline bool isDimmed(const engine::Node* node) { return node->getOpacity() == kDimmed; }

inline void offer(engine::Node* node) { node->setOpacity(kOffered); }
inline void use(engine::Node* node) { node->setOpacity(kUsed); }
inline void dim(engine::Node* node) { node->setOpacity(kDimmed); }

}  // namespace Opacity
