/*
 * Checks a scrolling panel of picture buttons: where its buttons sit, what counts as a pick and
 * how the panel opens. The fixture builds a ten-button panel on a running scene, and the panel's
 * callback adds the tag of a picked button to picked, which the tap test reads.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineTest.h"
#include "GameState.h"
#include "ItemPanel.h"
#include "ScreenProbe.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
#include "scene/ScrollView.h"

namespace {

// Button i, counted from 1, sits at y = 1150 - 110 * i and has tag 1000 + i: button 1 is at 1040
// and button 10 at 50.
const ItemPanel::Layout kLayout{
    {736, 160}, {120, 560}, {150, 1093}, "dressup_Shoe %d_Penal.png", 10, 70, 1150, -110, 1000};

class ItemPanelTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    resetGameState();
    scene = engine::Scene::create();
    runScene(scene);
    panel = ItemPanel::build(scene.get(), 22, kLayout,
                             [this](engine::MenuItem* item) { picked.push_back(item->getTag()); });
  }
  void TearDown() override {
    EngineTest::TearDown();
    resetGameState();
  }
  engine::RefPtr<engine::Scene> scene;
  ItemPanel panel;
  std::vector<int> picked;
};

TEST_F(ItemPanelTest, ButtonsSitAloneInMenusDownTheList) {
  EXPECT_EQ(panel.view()->getPosition(), engine::Vec2(736, 160));
  EXPECT_EQ(panel.view()->getZOrder(), 22);
  EXPECT_EQ(panel.count(), 10);
  EXPECT_EQ(panel.item(1)->getTag(), 1001);
  EXPECT_EQ(panel.item(1)->getParent()->getPosition(), engine::Vec2(70, 1040));
  EXPECT_EQ(panel.item(10)->getParent()->getPosition(), engine::Vec2(70, 50));
  EXPECT_EQ(panel.item(11), nullptr);
  EXPECT_EQ(panel.item(0), nullptr);
}

TEST_F(ItemPanelTest, ATapPicksButAScrollDoesNot) {
  tap(screenprobe::onScreen(panel.item(10)));
  EXPECT_EQ(picked, std::vector<int>{1010});
  const engine::Vec2 at = screenprobe::onScreen(panel.item(9));
  // The press starts on button 9, so a pick would add 1009; the 80-unit move makes it a scroll and
  // the list keeps its one entry.
  drag(at, at + engine::Vec2(0, 80), 0.3);
  EXPECT_EQ(picked, std::vector<int>{1010});
}

TEST_F(ItemPanelTest, OpeningRewindsTheListAndTheButtonsRiseAfterAPause) {
  panel.view()->setContentOffset({0, -300});
  panel.rewind();
  EXPECT_EQ(panel.view()->getContentOffset(), engine::Vec2(0, 0));
  panel.slideIn(-1093);
  EXPECT_EQ(panel.item(3)->getPositionY(), -1093.0f);
  advance(0.5);
  EXPECT_EQ(panel.item(3)->getPositionY(), -1093.0f);
  advance(1.05);
  EXPECT_EQ(panel.item(3)->getPosition(), engine::Vec2(0, 0));
}

}  // namespace
