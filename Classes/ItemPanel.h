#pragma once

#include <functional>
#include <vector>

#include "core/Geometry.h"

namespace engine {
class MenuItem;
class Node;
class ScrollView;
}  // namespace engine

// A tall list of item buttons in a vertical scroll view, each button alone in a touch-down menu
// (a scroll never picks an item). Makeup and dress-up open one list per category: the list
// rewinds to its start and its buttons rise into place after a pause.
class ItemPanel {
 public:
  // Design units throughout.
  struct Layout {
    engine::Vec2 at;       // the view's lower-left corner on the parent
    engine::Size view;     // visible area
    engine::Size content;  // the whole list
    const char* picture;   // button picture pattern with the item number
    int count;             // items 1..count
    float menuX;           // x of every button's menu in the content
    float yBase;           // y of item n's menu: yBase + yStep · n
    float yStep;
    int tagOffset;  // button tag = n + tagOffset
  };
  using Pick = std::function<void(engine::MenuItem* item)>;

  static constexpr float kRiseDelay = 0.5f;
  static constexpr float kRiseSeconds = 1.0f;

  // Builds the list and adds its view to `parent` at z; buttons have the base scale.
  static ItemPanel build(engine::Node* parent, int z, const Layout& layout, const Pick& pick);

  // Content back at (0, 0): the lowest part of the list shows.
  void rewind();
  // Every button drops to y = startY (design units, in its menu), then after 0.5 s rises back
  // to its place in 1 s.
  void slideIn(float startY);

  engine::ScrollView* view() const { return view_; }
  // Item n, 1-based; null past the count.
  engine::MenuItem* item(int n) const;
  int count() const { return int(items_.size()); }

 private:
  engine::ScrollView* view_ = nullptr;  // child of the parent
  std::vector<engine::MenuItem*> items_;
};
