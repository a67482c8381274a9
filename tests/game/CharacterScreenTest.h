#pragma once

#include <string>

#include "GameTest.h"
#include "ScreenProbe.h"
#include "scene/MenuItem.h"

// Fixture of the two girl screens (makeup, dress-up): V is the screen, with Category, getItem
// and getItemPanel; the derived fixture says how a category opens.
template <class V>
class CharacterScreenTest : public gametest::GameTest {
 protected:
  using C = typename V::Category;

  V* build() {
    auto scene = V::scene();
    runScene(scene);
    view = dynamic_cast<V*>(scene->getChildren().at(0).get());
    return view;
  }
  // Taps the category's picture or button; its items rise in 1.5 s.
  virtual void openCategory(C c) = 0;
  // Scrolls the item into the panel's view and taps it.
  void tapItem(C c, int n) {
    engine::MenuItem* item = view->getItem(c, n);
    screenprobe::scrollTo(view->getItemPanel(c), item);
    tap(screenprobe::onScreen(item));
  }
  void openAndTap(C c, int n) {
    openCategory(c);
    advance(1.6);
    tapItem(c, n);
  }
  int playCount(const std::string& file) { return screenprobe::countOf(effectFilesPlayed(), file); }
  int burstsOnLayer() { return screenprobe::burstsOn(view); }

  V* view = nullptr;
};
