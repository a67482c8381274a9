#pragma once

#include <bitset>
#include <cstddef>
#include <span>

#include "NodeTable.h"
#include "ScreenKit.h"
#include "SoundAction.h"
#include "actions/MoveTo.h"
#include "core/Geometry.h"
#include "scene/Sprite.h"

// A tool of an activity's tool strip or shelf. Its item sits in a page or on the layer; its
// in-hand sprite (none: the item itself) follows the finger at the hand offset while held.
// Offsets and homes are design values unless written local() (unscaled); `target` has a design
// origin and an unscaled size, in the held sprite's parent space (none when empty).
template <class L>
struct ToolRow {
  int id;
  int page;  // the tool page it is on; 0: every page
  engine::Sprite* L::*item;
  engine::Sprite* L::*inHand;  // nullptr: the item itself is moved
  ScreenKit::Place handOffset;
  ScreenKit::Place home;            // where the item goes back, in its parent's space
  const char* introLine = nullptr;  // run once per scene at the first pick-up
  float introSeconds = 0.0f;
  int handZ = 50;  // z of the held sprite while dragged
  engine::Rect target = {};
};

namespace ToolKit {

// The held sprite at finger + offset; `fingerInWorld` is converted into the sprite's parent.
void follow(engine::Node* held, engine::Vec2 fingerInWorld, ScreenKit::Place offset);
// The target rectangle of a row (design origin, unscaled size).
engine::Rect targetRect(const engine::Rect& target);

}  // namespace ToolKit

// Which tool the finger holds, and the moves every activity repeats with it: pick up, follow the
// finger, touch a target, release home or park. Points are in the layer's space.
template <class L>
class ToolDrag {
 public:
  // The rows must outlive the helper (a static table); none until assigned.
  ToolDrag() = default;
  explicit ToolDrag(std::span<const ToolRow<L>> rows) : rows_(rows) {}
  template <std::size_t N>
  explicit ToolDrag(const ToolRow<L> (&rows)[N]) : rows_(rows, N) {}

  // The first row whose item is visible and under the point, on `page` (rows of page 0 on every
  // page); with `offeredOnly`, dimmed or used items (opacity not 255) are skipped.
  const ToolRow<L>* toolAt(const L& layer, int page, engine::Vec2 point,
                           bool offeredOnly = false) const {
    const engine::Vec2 world = layer.convertToWorldSpace(point);
    for (const ToolRow<L>& row : rows_) {
      if (row.page != 0 && row.page != page) continue;
      engine::Sprite* item = layer.*row.item;
      if (!item || !item->isVisible()) continue;
      if (offeredOnly && item->getOpacity() != 255) continue;
      const engine::Node* parent = item->getParent();
      const engine::Vec2 local = parent ? parent->convertToNodeSpace(world) : world;
      if (ScreenKit::hits(item, local)) return &row;
    }
    return nullptr;
  }
  const ToolRow<L>* row(int id) const {
    for (const ToolRow<L>& row : rows_)
      if (row.id == id) return &row;
    return nullptr;
  }

  // Holds the tool: an in-hand sprite shows at the finger (the offset applies from the first
  // move on) and the item hides; an item moved itself stays where it is until the finger moves.
  // The held sprite goes to handZ; the first pick-up of each tool runs its introduction line
  // on the layer.
  void pickUp(L& layer, const ToolRow<L>& row, engine::Vec2 point) {
    held_ = &row;
    engine::Sprite* moving = sprite(layer);
    if (row.inHand) {
      (layer.*row.item)->setVisible(false);
      moving->setVisible(true);
      ToolKit::follow(moving, layer.convertToWorldSpace(point), {});
    }
    moving->setZOrder(row.handZ);
    introduce(layer, row);
  }
  // Moves the held sprite to the finger plus the hand offset.
  void follow(L& layer, engine::Vec2 point) {
    if (held_) ToolKit::follow(sprite(layer), layer.convertToWorldSpace(point), held_->handOffset);
  }
  // Whether the held sprite's box meets the node's box (both in world space).
  bool touches(const L& layer, const engine::Node* node) const {
    return held_ && ScreenKit::touches(sprite(layer), node);
  }
  // Whether the held sprite's box meets its row's target rectangle.
  bool touchesTarget(const L& layer) const {
    if (!held_ || held_->target.size.width <= 0.0f) return false;
    return ScreenKit::touchesRect(sprite(layer), ToolKit::targetRect(held_->target));
  }
  // Lets go: the item shows at its home (moving there in `seconds` when above 0), an in-hand
  // sprite is hidden and parked.
  void releaseHome(L& layer, float seconds = 0.0f) {
    if (!held_) return;
    engine::Sprite* item = layer.*held_->item;
    if (held_->inHand) park(layer.*held_->inHand);
    item->setVisible(true);
    const engine::Vec2 home = ScreenKit::pointOf(held_->home);
    if (seconds > 0.0f) {
      item->runAction(engine::MoveTo::create(seconds, home));
    } else {
      item->setPosition(home);
    }
    held_ = nullptr;
  }
  // Lets go and parks the held sprite (the tool is used up or placed elsewhere).
  void releaseParked(L& layer) {
    if (!held_) return;
    park(sprite(layer));
    held_ = nullptr;
  }
  // Forgets the tool without moving anything (it was placed where it stays).
  void drop() { held_ = nullptr; }

  const ToolRow<L>* held() const { return held_; }
  int heldId() const { return held_ ? held_->id : 0; }
  // The sprite that follows the finger.
  engine::Sprite* sprite(const L& layer) const {
    if (!held_) return nullptr;
    return held_->inHand ? layer.*held_->inHand : layer.*held_->item;
  }
  bool wasIntroduced(int id) const { return id >= 0 && id < kMaxIds && introduced_.test(id); }

 private:
  static constexpr int kMaxIds = 64;

  static void park(engine::Sprite* sprite) {
    sprite->setVisible(false);
    ScreenKit::park(sprite);
  }
  void introduce(L& layer, const ToolRow<L>& row) {
    if (!row.introLine || wasIntroduced(row.id) || row.id < 0 || row.id >= kMaxIds) return;
    introduced_.set(row.id);
    if (auto line = SoundAction::create(row.introLine, row.introSeconds)) layer.runAction(line);
  }

  std::span<const ToolRow<L>> rows_;
  const ToolRow<L>* held_ = nullptr;
  std::bitset<kMaxIds> introduced_;
};
