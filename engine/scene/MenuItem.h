#pragma once

#include <functional>

#include "scene/Node.h"

namespace engine {

// A button inside a Menu: highlighted while selected, fires its callback when activated.
class MenuItem : public Node {
 public:
  using Callback = std::function<void(MenuItem* item)>;

  static RefPtr<MenuItem> create(Callback callback = {});

  void setCallback(Callback callback) { callback_ = std::move(callback); }
  // Runs the callback when enabled.
  virtual void activate();
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  bool isSelected() const { return selected_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  // Area that takes touches, in the parent's (the menu's) space.
  virtual Rect rect() const { return boundingBox(); }

  std::string className() const override { return "MenuItem"; }

 protected:
  MenuItem();

 private:
  Callback callback_;
  bool selected_ = false;
  bool enabled_ = true;
};

}  // namespace engine
