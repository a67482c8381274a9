#pragma once

#include <vector>

#include "core/Geometry.h"
#include "core/Ref.h"
#include "scene/Menu.h"

// A menu for items inside a vertically scrolling panel. It lets touches through to the panel
// (priority 0, not swallowing) and fires an item only when the finger did not travel vertically
// and lifts inside the visible band of the panel, so a scroll never picks an item.
class MenuTouchDown : public engine::Menu {
 public:
  static engine::RefPtr<MenuTouchDown> createWithArray(
      const std::vector<engine::RefPtr<engine::MenuItem>>& items);
  template <class... I>
  static engine::RefPtr<MenuTouchDown> create(const engine::RefPtr<I>&... items) {
    return createWithArray({engine::RefPtr<engine::MenuItem>(items)...});
  }
  template <class... I>
  static engine::RefPtr<MenuTouchDown> createWithItems(const engine::RefPtr<I>&... items) {
    return createWithArray({engine::RefPtr<engine::MenuItem>(items)...});
  }

  bool touchBegan(engine::Touch* touch) override;
  void touchMoved(engine::Touch* touch) override;
  void touchEnded(engine::Touch* touch) override;

  engine::Vec2 getTouchLocation() const { return touchLocation; }
  engine::Vec2 getEndLocation() const { return endLocation; }

  std::string className() const override { return "MenuTouchDown"; }

 private:
  MenuTouchDown();
  // Whether a touch that went down at downY and lifted at endLocation picks the item.
  bool liftPicks() const;

  engine::Vec2 touchLocation;
  engine::Vec2 endLocation;
  int downY = 0;
  int upY = 0;
};
