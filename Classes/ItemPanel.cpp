/*
 * Builds a scrolling column of item buttons and animates their entry. Each button sits in a menu
 * of its own: the menu holds the place in the column, while slideIn() moves the button inside it.
 * The panel keeps raw pointers to the view and buttons, so it is usable only while those nodes
 * live.
 */
#include "ItemPanel.h"

#include <string>
#include <vector>

#include "MenuTouchDown.h"
#include "NodeTable.h"
#include "ScreenKit.h"
#include "actions/DelayTime.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "scene/MenuItemImage.h"
#include "scene/ScrollView.h"

ItemPanel ItemPanel::build(engine::Node* parent, int z, const Layout& layout, const Pick& pick) {
  ItemPanel panel;
  engine::RefPtr<engine::ScrollView> view =
      engine::ScrollView::create({layout.view.width * POSX(), layout.view.height * POSY()});
  view->setPosition(ScreenKit::design(layout.at.x, layout.at.y));
  view->setContainerSize({layout.content.width * POSX(), layout.content.height * POSY()});
  parent->addChild(view, z);
  panel.view_ = view.get();
  std::vector<std::string> pictures;
  for (int n = 1; n <= layout.count; ++n)
    pictures.push_back(ScreenKit::numbered(layout.picture, n));
  ScreenKit::preloadPictures(pictures);
  for (int n = 1; n <= layout.count; ++n) {
    const std::string& picture = pictures[static_cast<std::size_t>(n - 1)];
    auto button = engine::MenuItemImage::create(picture, picture, pick);
    ScreenKit::setBaseScale(button.get());
    button->setTag(n + layout.tagOffset);
    engine::RefPtr<MenuTouchDown> menu = MenuTouchDown::create(button);
    // Counting starts at 1, so the first item lies one step away from yBase: 700 with a step of
    // -150 puts it at 550.
    menu->setPosition(ScreenKit::design(layout.menuX, layout.yBase + layout.yStep * float(n)));
    view->getContainer()->addChild(menu);
    panel.items_.push_back(button.get());
  }
  return panel;
}

void ItemPanel::rewind() { view_->setContentOffset({0.0f, 0.0f}); }

void ItemPanel::slideIn(float startY) {
  for (engine::MenuItem* button : items_) {
    const float x = button->getPositionX();
    button->setPositionY(startY * POSY());
    button->stopAllActions();
    ScreenKit::setBaseScale(button);  // a press cut short would leave it small
    // The target is relative to the button's menu, so y = 0 brings each item to its own row.
    button->runAction(engine::Sequence::create(engine::DelayTime::create(kRiseDelay),
                                               engine::MoveTo::create(kRiseSeconds, {x, 0.0f})));
  }
}

engine::MenuItem* ItemPanel::item(int n) const {
  // Items count from 1; a number outside 1 to count() gives null, which callers must expect.
  if (n < 1 || n > count()) return nullptr;
  return items_[std::size_t(n - 1)];
}
