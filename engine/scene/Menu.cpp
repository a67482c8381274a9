/*
 * Turns one finger's touch into highlighting and firing a menu item. touchBegan claims the touch
 * and moves the state from Waiting to TrackingTouch, touchMoved shifts the highlight between
 * items, and touchEnded or resetTracking returns to Waiting. The handlers after touchBegan do
 * nothing unless a touch is being tracked.
 */
#include "scene/Menu.h"

#include "scene/Director.h"
#include "scene/EngineContext.h"

namespace engine {

RefPtr<Menu> Menu::create() { return createWithArray({}); }

RefPtr<Menu> Menu::createWithArray(const std::vector<RefPtr<MenuItem>>& items) {
  RefPtr<Menu> menu(new Menu());
  menu->initWithArray(items);
  return menu;
}

Menu::Menu() {
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kHandlerPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
}

bool Menu::initWithArray(const std::vector<RefPtr<MenuItem>>& items) {
  const Size window = getContentSize();
  setPosition(window.width / 2, window.height / 2);
  for (const auto& item : items) {
    if (item) addChild(item.get());
  }
  return true;
}

bool Menu::isVisibleInTree() const {
  for (const Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) {
  const Vec2 location = convertTouchToNodeSpace(touch);
  for (const auto& child : getChildren()) {
    // Children that are not menu items, such as decoration, are passed over.
    auto* item = dynamic_cast<MenuItem*>(child.get());
    if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(location)) {
      return item;
    }
  }
  return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
  if (state_ != State::Waiting || !enabled_ || !isVisibleInTree()) return false;
  MenuItem* item = itemForTouch(touch);
  if (!item) return false;
  selectedItem_ = item;
  state_ = State::TrackingTouch;
  item->selected();
  return true;
}

void Menu::touchMoved(Touch* touch) {
  if (state_ != State::TrackingTouch) return;
  MenuItem* current = itemForTouch(touch);
  // Sliding off every item leaves the selection null while tracking goes on, so the finger can
  // come back and select again.
  if (current == selectedItem_.get()) return;
  if (selectedItem_) selectedItem_->unselected();
  selectedItem_ = current;
  if (selectedItem_) selectedItem_->selected();
}

void Menu::touchEnded(Touch* touch) {
  (void)touch;
  if (state_ != State::TrackingTouch) return;
  // The item's callback may drop the last outside reference to this menu.
  RefPtr<Menu> keep(this);
  RefPtr<MenuItem> item = std::move(selectedItem_);
  selectedItem_ = nullptr;
  // Tracking ends before the callback runs, so a callback that leads to resetTracking finds
  // Waiting and nothing to undo.
  state_ = State::Waiting;
  if (item) {
    item->unselected();
    item->activate();
  }
}

void Menu::touchCancelled(Touch* touch) {
  (void)touch;
  resetTracking();
}

void Menu::resetTracking() {
  if (state_ != State::TrackingTouch) return;
  RefPtr<MenuItem> item = std::move(selectedItem_);
  selectedItem_ = nullptr;
  state_ = State::Waiting;
  if (item) item->unselected();
}

}  // namespace engine
