#include <gtest/gtest.h>

#include <array>
#include <string>

#include "EngineTest.h"
#include "GameState.h"
#include "TouchChecks.h"
#include "scene/Layer.h"

namespace {

// A counter with a packet, a door, a box that needs a flag, and a pancake picked by an area.
struct Counter : engine::Layer {
  engine::Sprite* packet = nullptr;
  engine::Sprite* door = nullptr;
  engine::Sprite* box = nullptr;
  engine::Sprite* pancake = nullptr;
  std::array<engine::Sprite*, 2> pans{};  // held in one array, named by entry
  bool milkDone = false;
  bool poured = false;
  std::string ran;
  void pickPacket() {
    ran += "P";
    door->setTag(10);  // lets the door check below hold on the same touch
  }
  void openDoor() { ran += "D"; }
  void pickBox() { ran += "B"; }
  void pickPancake() { ran += "K"; }
  void pickPan() { ran += "N"; }
};

// clang-format off
const TouchCheck<Counter> kChecks[] = {
    {&Counter::packet, &Counter::pickPacket, 255},
    {&Counter::door,   &Counter::openDoor,   kAnyOpacity, 10},
    {&Counter::box,    &Counter::pickBox,    255, kAnyTag, &Counter::milkDone, &Counter::poured},
    {nullptr,          &Counter::pickPancake, 254, kAnyTag, nullptr, nullptr, {338, 309, 40, 30}, &Counter::pancake},
};
// clang-format on

engine::Sprite* addSprite(engine::Node* parent, engine::Vec2 at) {
  auto sprite = engine::Sprite::create("mainscreen_multi.png");  // about 80 × 80
  sprite->setPosition(at);
  parent->addChild(sprite);
  return sprite.get();
}

class TouchChecksTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    counter = new Counter;
    counter->packet = addSprite(counter.get(), {100, 100});
    counter->door = addSprite(counter.get(), {100, 100});  // under the packet
    counter->box = addSprite(counter.get(), {400, 100});
    counter->pancake = addSprite(counter.get(), engine::Vec2(1000, 1000));
    counter->pans = {addSprite(counter.get(), {700, 100}), addSprite(counter.get(), {700, 400})};
  }
  void TearDown() override {
    resetGameState();
    EngineTest::TearDown();
  }
  engine::RefPtr<Counter> counter;
};

TEST_F(TouchChecksTest, EveryCheckThatHoldsRunsInOrderJudgedAfterTheOnesBefore) {
  EXPECT_EQ(runAllChecks(*counter, kChecks, {100, 100}), 2);
  EXPECT_EQ(counter->ran, "PD");
  counter->ran.clear();
  counter->packet->setOpacity(254);
  EXPECT_EQ(runAllChecks(*counter, kChecks, {100, 100}), 1);  // the door alone (tag 10 now)
  EXPECT_EQ(counter->ran, "D");
  EXPECT_EQ(runAllChecks(*counter, kChecks, {700, 700}), 0);
}

TEST_F(TouchChecksTest, FlagsMustBeSetOrClearAsTheRowSays) {
  struct Case {
    bool milkDone, poured, runs;
  };
  for (const Case c :
       {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
    counter->milkDone = c.milkDone;
    counter->poured = c.poured;
    counter->ran.clear();
    runAllChecks(*counter, kChecks, {400, 100});
    EXPECT_EQ(counter->ran == "B", c.runs) << c.milkDone << c.poured;
  }
}

TEST_F(TouchChecksTest, AnAreaHitsWithItsDesignOriginAndTheStateOfAnotherNode) {
  My_ScreenSize = {2048, 768};  // area origin (676, 309), 40 × 30 unscaled
  EXPECT_EQ(runFirstCheck(*counter, kChecks, {690, 320}), nullptr);  // pancake opacity 255
  counter->pancake->setOpacity(254);
  const TouchCheck<Counter>* first = runFirstCheck(*counter, kChecks, {690, 320});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->action, &Counter::pickPancake);
  EXPECT_EQ(runFirstCheck(*counter, kChecks, {720, 320}), nullptr);  // past the 40 wide area
}

TEST_F(TouchChecksTest, TheFirstCheckThatHoldsIsTheOnlyOneRun) {
  const TouchCheck<Counter>* first = runFirstCheck(*counter, kChecks, {100, 100});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(counter->ran, "P");
}

TEST_F(TouchChecksTest, NodesInsideOtherParentsAreHitWhereTheyShow) {
  auto page = engine::Node::create();
  page->setPosition(500, 0);
  counter->addChild(page);
  counter->box->removeFromParent();
  counter->box = addSprite(page.get(), {100, 100});  // shows at (600, 100)
  counter->milkDone = true;
  runAllChecks(*counter, kChecks, {600, 100});
  EXPECT_EQ(counter->ran, "B");
}

// Entries of an array member stand where a field would: as the node hit and as the state.
TEST_F(TouchChecksTest, ArrayEntriesAreHitAndJudgedLikeFields) {
  // clang-format off
  static const TouchCheck<Counter> kPans[] = {
      {{&Counter::pans, 1}, &Counter::pickPan,     255},
      {&Counter::box,       &Counter::pickPancake, 254, kAnyTag, nullptr, nullptr, {}, {&Counter::pans, 0}},
  };
  // clang-format on
  EXPECT_EQ(runAllChecks(*counter, kPans, {700, 100}), 0);  // entry 0 is no row's hit node
  EXPECT_EQ(runAllChecks(*counter, kPans, {700, 400}), 1);
  counter->pans[1]->setOpacity(254);
  EXPECT_EQ(runFirstCheck(*counter, kPans, {700, 400}), nullptr);
  EXPECT_EQ(runAllChecks(*counter, kPans, {400, 100}), 0);  // the box, by entry 0's opacity
  counter->pans[0]->setOpacity(254);
  EXPECT_EQ(runAllChecks(*counter, kPans, {400, 100}), 1);
  EXPECT_EQ(counter->ran, "NK");
  counter->pans[0] = nullptr;  // a state node not built never holds
  EXPECT_EQ(runAllChecks(*counter, kPans, {400, 100}), 0);
}

}  // namespace
