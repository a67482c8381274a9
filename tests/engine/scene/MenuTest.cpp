/*
 * Presses, slides and lifts a finger over a menu with two items and checks which item fires. Each
 * item's callback adds its name to one string, so the string shows both which items fired and how
 * often. An item is selected while the finger is on it and fires on lifting, provided the touch
 * began on an item. Other tests cover menus that are switched off, also from within a callback,
 * and touches that pass through to a layer below.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "platform/TextureCache.h"
#include "scene/Menu.h"
#include "scene/MenuItemSprite.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace engine {
namespace {

using testing::EngineTest;

class MenuTest : public EngineTest {
 protected:
  MenuTest() {
    scene = Scene::create();
    runScene(scene);
    // Two 100 × 100 items: A centred at (312, 384), B at (712, 384) on screen.
    itemA = item("A", {-200, 0});
    itemB = item("B", {200, 0});
    menu = Menu::create(itemA, itemB);
    scene->addChild(menu);
  }
  RefPtr<MenuItemSprite> item(const std::string& name, Vec2 position) {
    Image image;
    image.width = image.height = 100;
    image.pixels.assign(100 * 100, 0xffffffffu);
    Texture2D* texture = context().textureCache().addImage(name, image);
    // The normal and selected images share a texture but are separate sprites, since the item
    // shows one and hides the other.
    RefPtr<MenuItemSprite> made = MenuItemSprite::create(
        Sprite::createWithTexture(texture).get(), Sprite::createWithTexture(texture).get(),
        [this, name](MenuItem*) { fired += name; });
    made->setPosition(position);
    return made;
  }
  RefPtr<Scene> scene;
  RefPtr<MenuItemSprite> itemA, itemB;
  RefPtr<Menu> menu;
  std::string fired;
  // The last point lies inside the menu's area but well above the items, which end at y 434.
  const Vec2 onA{312, 384}, onB{712, 384}, onNothing{512, 700};
};

TEST_F(MenuTest, SitsAtTheWindowCentre) {
  EXPECT_EQ(menu->getPosition(), Vec2(512, 384));
  EXPECT_EQ(menu->getContentSize(), Size(1024, 768));
  // (50, 50) is the middle of a 100 × 100 item in its own coordinates.
  const Vec2 centre = itemA->convertToWorldSpace({50, 50});
  EXPECT_NEAR(centre.x, 312, 1e-3);
  EXPECT_NEAR(centre.y, 384, 1e-3);
}

TEST_F(MenuTest, FiresOnTouchUpNotDown) {
  press(0, onA);
  EXPECT_EQ(fired, "");
  EXPECT_TRUE(itemA->isSelected());
  // Exactly one of the two images is visible at a time, and lifting the finger swaps them back.
  EXPECT_TRUE(itemA->getSelectedImage()->isVisible());
  EXPECT_FALSE(itemA->getNormalImage()->isVisible());
  release(0, onA);
  EXPECT_EQ(fired, "A");
  EXPECT_FALSE(itemA->isSelected());
  EXPECT_TRUE(itemA->getNormalImage()->isVisible());
}

TEST_F(MenuTest, SelectionFollowsTheFinger) {
  struct Case {
    const char* name;
    Vec2 down, across, up;
    std::string fired;
  };
  const Case cases[] = {
      {"stays on the item", onA, onA, onA, "A"},
      {"slides to the other item", onA, onB, onB, "B"},
      {"slides off every item", onA, onNothing, onNothing, ""},
      {"leaves and comes back", onA, onNothing, onA, "A"},
      {"starts off every item", onNothing, onA, onA, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fired.clear();
    press(0, c.down);
    move(0, c.across);
    move(0, c.up);
    release(0, c.up);
    EXPECT_EQ(fired, c.fired);
    // Whatever the path, the menu must be ready for the next touch.
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
  }
}

TEST_F(MenuTest, CancelUnselectsWithoutFiring) {
  press(0, onA);
  cancel(0);
  EXPECT_EQ(fired, "");
  EXPECT_FALSE(itemA->isSelected());
  // The cancelled touch must leave nothing behind that blocks a new one.
  tap(onB);
  EXPECT_EQ(fired, "B");
}

TEST_F(MenuTest, InertWhenInvisibleDisabledOrOff) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
    std::function<void()> mend;
  };
  // Each case switches one thing off and then on again. The tap after mending shows that this
  // alone kept the item from firing.
  const Case cases[] = {
      {"menu invisible", [&] { menu->setVisible(false); }, [&] { menu->setVisible(true); }},
      {"ancestor invisible", [&] { scene->setVisible(false); }, [&] { scene->setVisible(true); }},
      {"menu disabled", [&] { menu->setEnabled(false); }, [&] { menu->setEnabled(true); }},
      {"touch off", [&] { menu->setTouchEnabled(false); }, [&] { menu->setTouchEnabled(true); }},
      {"item disabled", [&] { itemA->setEnabled(false); }, [&] { itemA->setEnabled(true); }},
      {"item invisible", [&] { itemA->setVisible(false); }, [&] { itemA->setVisible(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fired.clear();
    c.spoil();
    tap(onA);
    EXPECT_EQ(fired, "");
    c.mend();
    tap(onA);
    EXPECT_EQ(fired, "A");
  }
}

// A one-by-one layer under the menu that notes which touches reach it.
class Floor : public Layer {
 public:
  static RefPtr<Floor> create() { return RefPtr<Floor>(new Floor()); }
  bool touchBegan(Touch*) override {
    ++touches;
    return true;
  }
  int touches = 0;
};

TEST_F(MenuTest, SwallowsTheTouchesItClaims) {
  RefPtr<Floor> floor = Floor::create();
  floor->setTouchMode(Layer::TouchMode::OneByOne);
  floor->setTouchEnabled(true);
  scene->addChild(floor);
  tap(onA);
  // The menu takes the touch before the floor, although the floor was added to the scene later.
  EXPECT_EQ(floor->touches, 0);
  tap(onNothing);
  EXPECT_EQ(floor->touches, 1);
  menu->setVisible(false);
  tap(onA);
  // An invisible menu claims nothing, so the same point now reaches the floor.
  EXPECT_EQ(floor->touches, 2);
}

TEST_F(MenuTest, ItemMayTurnItsMenuOffWhenFired) {
  itemA->setCallback([this](MenuItem*) {
    fired += "A";
    // Switches the menu off while it is still handling the touch that fired the item.
    menu->setTouchEnabled(false);
  });
  tap(onA);
  tap(onA);
  EXPECT_EQ(fired, "A");
  menu->setTouchEnabled(true);
  tap(onA);
  EXPECT_EQ(fired, "AA");
}

TEST_F(MenuTest, TurningTouchOffWhileTrackingForgetsTheTouch) {
  press(0, onA);
  menu->setTouchEnabled(false);
  // The menu no longer hears this lift, so switching touch off must itself have unselected the
  // item.
  release(0, onA);
  EXPECT_FALSE(itemA->isSelected());
  menu->setTouchEnabled(true);
  tap(onB);
  // B fires only if the menu has stopped tracking the old touch, and the missing A shows that the
  // lift fired nothing.
  EXPECT_EQ(fired, "B");
}

TEST_F(MenuTest, SwappingTheImagesKeepsTheItemWorking) {
  Image image;
  image.width = image.height = 100;
  image.pixels.assign(100 * 100, 0xff000000u);
  Texture2D* other = context().textureCache().addImage("other", image);
  itemA->setNormalImage(Sprite::createWithTexture(other));
  itemA->setSelectedImage(Sprite::createWithTexture(other));
  EXPECT_EQ(static_cast<Sprite*>(itemA->getNormalImage())->getTexture(), other);
  // Still two children: the new sprites replaced the old ones and were not added beside them.
  EXPECT_EQ(itemA->getChildren().size(), 2u);
  tap(onA);
  EXPECT_EQ(fired, "A");
}

}  // namespace
}  // namespace engine
