/*
 * Decides whether a lifted finger picks a menu item or was only scrolling. touchBegan() and
 * touchMoved() record positions and let the base menu track the item; touchEnded() then has
 * liftPicks() judge vertical travel and lift height before the item fires. The limits are design
 * units, scaled by POSY() at each test.
 */
#include "MenuTouchDown.h"

#include <cstdlib>

#include "GameState.h"

namespace {

// Design units: the largest vertical travel of a tap, and the band of the panel where a lift
// counts (makeup panels sit lower).
constexpr float kMaxTravel = 50.0f;
struct Band {
  float bottom;
  float top;
};
constexpr Band kMakeUpBand{220.0f, 723.0f};
constexpr Band kPanelBand{147.0f, 712.0f};

}  // namespace

engine::RefPtr<MenuTouchDown> MenuTouchDown::createWithArray(
    const std::vector<engine::RefPtr<engine::MenuItem>>& items) {
  engine::RefPtr<MenuTouchDown> menu(new MenuTouchDown());
  if (!menu->initWithArray(items)) return nullptr;
  return menu;
}

MenuTouchDown::MenuTouchDown() {
  setTouchPriority(0);
  setSwallowsTouches(false);
}

bool MenuTouchDown::touchBegan(engine::Touch* touch) {
  touchLocation = touch->getLocation();
  downY = static_cast<int>(touchLocation.y);
  return Menu::touchBegan(touch);
}

void MenuTouchDown::touchMoved(engine::Touch* touch) {
  if (state_ != State::TrackingTouch) return;
  touchLocation = touch->getLocation();
  Menu::touchMoved(touch);
}

bool MenuTouchDown::liftPicks() const {
  // Both tests are strict: at POSY() 1, going down at 300 and lifting at 349 travels 49 and may
  // pick, while lifting at 350 does not.
  if (static_cast<float>(std::abs(upY - downY)) >= kMaxTravel * POSY()) return false;
  const Band band = isMakeUp ? kMakeUpBand : kPanelBand;
  return band.bottom * POSY() < endLocation.y && endLocation.y < band.top * POSY();
}

void MenuTouchDown::touchEnded(engine::Touch* touch) {
  if (state_ != State::TrackingTouch) return;
  endLocation = touch->getLocation();
  upY = static_cast<int>(endLocation.y);
  // The item's callback may release this menu, so it holds itself until the end.
  engine::RefPtr<MenuTouchDown> keep(this);
  engine::RefPtr<engine::MenuItem> item = std::move(selectedItem_);
  selectedItem_ = nullptr;
  state_ = State::Waiting;
  if (!item) return;
  item->unselected();
  if (liftPicks()) item->activate();
}
