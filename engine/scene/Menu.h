#pragma once

#include <vector>

#include "scene/Layer.h"
#include "scene/MenuItem.h"

namespace engine {

// A group of menu items. Window-sized, origin at its position, placed at the window centre by
// default (an item at (0, 0) shows at the centre). A single-touch receiver at priority −128 that
// swallows: a touch down on an enabled item selects it and is claimed, the selection follows
// the finger, and touch up fires the item still selected. An invisible menu, or one with an
// invisible ancestor, takes no touches. Subclasses may change the priority, swallowing and the
// rules through the virtual handlers.
class Menu : public Layer {
 public:
  static constexpr int kHandlerPriority = -128;
  enum class State { Waiting, TrackingTouch };

  static RefPtr<Menu> create();
  static RefPtr<Menu> createWithArray(const std::vector<RefPtr<MenuItem>>& items);
  template <class... I>
  static RefPtr<Menu> create(const RefPtr<I>&... items) {
    return createWithArray({RefPtr<MenuItem>(items)...});
  }

  // Enabled menus take touches; a disabled one keeps its items visible but inert.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  State getState() const { return state_; }
  MenuItem* getSelectedItem() const { return selectedItem_.get(); }

  bool touchBegan(Touch* touch) override;
  void touchMoved(Touch* touch) override;
  void touchEnded(Touch* touch) override;
  void touchCancelled(Touch* touch) override;

  std::string className() const override { return "Menu"; }

 protected:
  Menu();
  bool initWithArray(const std::vector<RefPtr<MenuItem>>& items);
  // The enabled, visible item under the touch (its rect in the menu's space), or null.
  virtual MenuItem* itemForTouch(Touch* touch);
  // Whether this menu and every ancestor are visible.
  bool isVisibleInTree() const;
  // Drops the tracked touch: the selected item is unselected and the menu waits again.
  void resetTracking();
  void onTouchesStopped() override { resetTracking(); }

  State state_ = State::Waiting;
  RefPtr<MenuItem> selectedItem_;  // held: the item may be removed while it is tracked

 private:
  bool enabled_ = true;
};

}  // namespace engine
