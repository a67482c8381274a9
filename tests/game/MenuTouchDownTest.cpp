/*
 * Checks a menu that fires its item when the finger lifts, but only after little vertical travel
 * and inside a vertical band that depends on isMakeUp, as suits items lying in a scrolling panel.
 * Each test builds a scene with the menu and a probe, sends touches and reads the fire count, the
 * selection and the menu state. The probe shows that the menu lets touches through to others.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "GameState.h"
#include "MenuTouchDown.h"
#include "TouchProbe.h"
#include "scene/MenuItemImage.h"
#include "scene/Scene.h"

namespace {

using engine::RefPtr;
using engine::Vec2;

// The item is 80 × 80 design units.
constexpr const char* kItemImage = "setingBTN_menu.png";

// Holds references to the nodes, so tests can still read them whatever the scene does with them.
class MenuTouchDownTest : public engine::testing::EngineTest {
 protected:
  // The menu reads isMakeUp, a global, so a value left by another test would move the band.
  MenuTouchDownTest() { resetGameState(); }

  // A menu at the origin with one item centred at (500, y), and a probe after it.
  void build(float itemY) {
    auto scene = engine::Scene::create();
    item = engine::MenuItemImage::create(kItemImage, kItemImage,
                                         [this](engine::MenuItem*) { ++fired; });
    item->setPosition(500.0f, itemY);
    menu = MenuTouchDown::create(item);
    // With the menu at the origin, item positions and touch points use the same coordinates.
    menu->setPosition(0.0f, 0.0f);
    scene->addChild(menu);
    probe = TouchProbe::create(1);
    scene->addChild(probe);
    runScene(scene);
  }

  RefPtr<engine::MenuItemImage> item;
  RefPtr<MenuTouchDown> menu;
  RefPtr<TouchProbe> probe;
  int fired = 0;
};

TEST_F(MenuTouchDownTest, TapFiresOnTouchUpAndLetsTheTouchThrough) {
  build(400.0f);
  EXPECT_EQ(menu->getTouchPriority(), 0);
  EXPECT_FALSE(menu->isSwallowsTouches());
  // The press only selects the item. The probe gets the touch as well, because the menu does not
  // swallow it.
  press(0, {500.0f, 400.0f});
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(item->isSelected());
  EXPECT_EQ(probe->began, 1);
  release(0, {500.0f, 400.0f});
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(item->isSelected());
  EXPECT_EQ(menu->getState(), engine::Menu::State::Waiting);
  EXPECT_EQ(probe->ended, 1);
}

TEST_F(MenuTouchDownTest, VerticalTravelDecides) {
  struct Case {
    float from, to;
    int fired;
  };
  // Less than 50 units of travel fires, in either direction: 380 to 429 is 49 and counts as a tap,
  // 380 to 430 is 50 and counts as a scroll. The item spans 360 to 440, so both ends are on it and
  // only the distance decides.
  const Case cases[] = {{370.0f, 430.0f, 0}, {430.0f, 370.0f, 0}, {380.0f, 420.0f, 1},
                        {420.0f, 380.0f, 1}, {380.0f, 429.0f, 1}, {380.0f, 430.0f, 0}};
  build(400.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    fired = 0;
    drag({500.0f, c.from}, {500.0f, c.to}, 0.2);
    EXPECT_EQ(fired, c.fired);
    EXPECT_FALSE(item->isSelected());
  }
}

TEST_F(MenuTouchDownTest, LiftMustBeInsideThePanelBand) {
  struct Case {
    bool makeUp;
    float y;
    int fired;
  };
  // The limits themselves are outside. Normally y must lie between 147 and 712, so 148 and 711
  // fire; with isMakeUp set it must lie between 220 and 723.
  const Case cases[] = {{false, 100.0f, 0}, {false, 147.0f, 0}, {false, 148.0f, 1},
                        {false, 711.0f, 1}, {false, 712.0f, 0}, {true, 200.0f, 0},
                        {true, 220.0f, 0},  {true, 221.0f, 1},  {true, 722.0f, 1},
                        {true, 723.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "makeUp " << c.makeUp << " y " << c.y);
    isMakeUp = c.makeUp;
    fired = 0;
    // The item is rebuilt under each tested point, so a tap that does not fire was stopped by the
    // band and not by missing the item.
    build(c.y);
    tap({500.0f, c.y});
    EXPECT_EQ(fired, c.fired);
  }
}

TEST_F(MenuTouchDownTest, SelectionFollowsTheFingerAndCancelFiresNothing) {
  build(400.0f);
  press(0, {500.0f, 400.0f});
  // A sideways move, so the vertical limit plays no part: the item reaches only to x = 540, and
  // leaving it drops the selection.
  move(0, {700.0f, 400.0f});
  EXPECT_FALSE(item->isSelected());
  EXPECT_EQ(menu->getTouchLocation(), (Vec2{700.0f, 400.0f}));
  release(0, {700.0f, 400.0f});
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(menu->getEndLocation(), (Vec2{700.0f, 400.0f}));

  // A second press works at once, so the missed release above left the menu ready. Cancelling
  // clears the selection without firing.
  press(0, {500.0f, 400.0f});
  cancel(0);
  EXPECT_FALSE(item->isSelected());
  EXPECT_EQ(menu->getState(), engine::Menu::State::Waiting);
  EXPECT_EQ(fired, 0);
}

TEST_F(MenuTouchDownTest, HiddenMenuClaimsNothing) {
  build(400.0f);
  menu->setVisible(false);
  tap({500.0f, 400.0f});
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(menu->getState(), engine::Menu::State::Waiting);
  // The touch still reaches the probe, so a hidden menu neither reacts nor blocks.
  EXPECT_EQ(probe->began, 1);
}

TEST_F(MenuTouchDownTest, BuiltFromAListOfItems) {
  auto first = engine::MenuItemImage::create(kItemImage, kItemImage);
  auto second = engine::MenuItemImage::create(kItemImage, kItemImage);
  // Both factories must give the same kind of menu as create(), down to the priority of 0.
  auto menuOfTwo = MenuTouchDown::createWithItems(first, second);
  ASSERT_NE(menuOfTwo, nullptr);
  EXPECT_EQ(menuOfTwo->getChildren().size(), 2u);
  auto fromArray =
      MenuTouchDown::createWithArray({engine::MenuItemImage::create(kItemImage, kItemImage)});
  ASSERT_NE(fromArray, nullptr);
  EXPECT_EQ(fromArray->getChildren().size(), 1u);
  EXPECT_EQ(fromArray->getTouchPriority(), 0);
}

}  // namespace
