/*
 * Drags tools over a small bench of sprites and checks which tool is found, where it is held, what
 * it touches and where it goes on release. The table ties each tool's id and page to its sprites,
 * finger offset, home, sound and target. A drag runs through toolAt or row, then pickUp, follow
 * and a release; ToolDrag remembers the held tool between these calls, while the bench is passed
 * in.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineTest.h"
#include "GameState.h"
#include "ScreenKit.h"
#include "ToolDrag.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace {

using ScreenKit::local;

// A tool page with a soap (moved itself), a towel (with an in-hand copy) and a cucumber slice
// whose target is a rectangle; the face and an eyelid inside a scaled holder are targets.
struct Bench : engine::Layer {
  // These pointers own nothing: the node tree keeps the sprites alive, and the fixture's reference
  // keeps the bench.
  engine::Layer* page = nullptr;
  engine::Sprite* soap = nullptr;
  engine::Sprite* towel = nullptr;
  engine::Sprite* towelHand = nullptr;
  engine::Sprite* slice = nullptr;
  engine::Sprite* sliceHand = nullptr;
  engine::Node* holder = nullptr;
  engine::Sprite* eyelid = nullptr;
};

// clang-format off
const ToolRow<Bench> kTools[] = {
    {2, 1, &Bench::soap,  nullptr,           {0, 60},      {400, 160}, "let me clean it with soap.mp3", 1.75f},
    {3, 1, &Bench::towel, &Bench::towelHand, {0, 60},      {570, 160}},
    {9, 4, &Bench::slice, &Bench::sliceHand, local(0, 60), {300, 150}, nullptr, 0.0f, 50, {444, 483, 5, 5}},
};
// clang-format on

engine::Sprite* addSprite(engine::Node* parent, engine::Vec2 at) {
  auto sprite = engine::Sprite::create("mainscreen_multi.png");  // about 80 × 80
  sprite->setPosition(at);
  parent->addChild(sprite);
  // The raw pointer stays valid after the local reference ends because the parent now holds the
  // sprite.
  return sprite.get();
}

class ToolDragTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    bench = new Bench;
    auto page = engine::Layer::create();
    bench->addChild(page, 50);
    bench->page = page.get();
    bench->soap = addSprite(bench->page, {400, 160});
    bench->towel = addSprite(bench->page, {570, 160});
    // In-hand copies are children of the bench and not of the page, and wait at the parked
    // position until a pick-up.
    bench->towelHand = addSprite(bench.get(), ScreenKit::kParked);
    bench->towelHand->setVisible(false);
    bench->slice = addSprite(bench->page, {300, 150});
    bench->sliceHand = addSprite(bench.get(), ScreenKit::kParked);
    auto holder = engine::Node::create();
    holder->setPosition(100, 0);
    holder->setScale(2.0f);
    bench->addChild(holder);
    bench->holder = holder.get();
    // The holder's place and scale give 100 + 2 × 200 = 500 across and 2 × 250 = 500 up, and
    // double the sprite to about 160 × 160.
    bench->eyelid = addSprite(bench->holder, {200, 250});  // world centre (500, 500)
    auto scene = engine::Scene::create();
    scene->addChild(bench);
    runScene(scene);
  }
  void TearDown() override {
    // My_ScreenSize is global and one test changes it, so it must be reset before the next test.
    resetGameState();
    EngineTest::TearDown();
  }
  engine::RefPtr<Bench> bench;
  ToolDrag<Bench> drag{kTools};
};

TEST_F(ToolDragTest, TheToolUnderTheFingerIsFoundOnItsPageOnly) {
  ASSERT_NE(drag.toolAt(*bench, 1, {400, 160}), nullptr);
  EXPECT_EQ(drag.toolAt(*bench, 1, {400, 160})->id, 2);
  EXPECT_EQ(drag.toolAt(*bench, 2, {400, 160}), nullptr);
  EXPECT_EQ(drag.toolAt(*bench, 4, {300, 150})->id, 9);
  bench->towel->setOpacity(150);
  // With the last argument true, a tool at opacity 150 is passed over; without it the same tool is
  // found.
  EXPECT_EQ(drag.toolAt(*bench, 1, {570, 160}, true), nullptr);
  EXPECT_EQ(drag.toolAt(*bench, 1, {570, 160})->id, 3);
  bench->soap->setVisible(false);
  EXPECT_EQ(drag.toolAt(*bench, 1, {400, 160}), nullptr);
  EXPECT_EQ(drag.row(9)->page, 4);
  EXPECT_EQ(drag.row(5), nullptr);
}

TEST_F(ToolDragTest, PickingUpShowsTheInHandSpriteAtTheOffsetAndIntroducesOnce) {
  drag.pickUp(*bench, *drag.row(3), {200, 300});
  EXPECT_EQ(drag.heldId(), 3);
  EXPECT_FALSE(bench->towel->isVisible());
  EXPECT_TRUE(bench->towelHand->isVisible());
  EXPECT_EQ(bench->towelHand->getPosition(), engine::Vec2(200, 300));  // at the finger
  EXPECT_EQ(bench->towelHand->getZOrder(), 50);
  drag.follow(*bench, {210, 310});
  // follow adds the row's offset of (0, 60) to the finger, which pickUp does not: (210, 310)
  // becomes (210, 370).
  EXPECT_EQ(bench->towelHand->getPosition(), engine::Vec2(210, 370));
  drag.releaseHome(*bench);

  drag.pickUp(*bench, *drag.row(2), {100, 100});
  // The soap has no in-hand copy and is dragged itself, so it stays at home until the first
  // follow.
  EXPECT_EQ(bench->soap->getPosition(), engine::Vec2(400, 160));  // moved only by the finger
  drag.releaseHome(*bench);
  for (int i = 0; i < 2; ++i) {
    drag.pickUp(*bench, *drag.row(2), {100, 100});
    frames(1);
    drag.releaseHome(*bench);
  }
  const auto played = effectFilesPlayed();
  // The soap was picked up three times in all, but its line plays for the first only.
  EXPECT_EQ(std::count(played.begin(), played.end(), "let me clean it with soap.mp3"), 1);
  EXPECT_TRUE(drag.wasIntroduced(2));
}

TEST_F(ToolDragTest, TheHeldSpriteMeetsTargetsInOtherParentsByTheirWorldBoxes) {
  drag.pickUp(*bench, *drag.row(3), {500, 0});
  drag.follow(*bench, {500, 440});  // in-hand at (500, 500), on the eyelid
  EXPECT_TRUE(drag.touches(*bench, bench->eyelid));
  // The eyelid's box covers about 420 to 580 in height; the towel, centred at 200, reaches only to
  // about 240.
  drag.follow(*bench, {500, 140});  // (500, 200): below the eyelid's 160-high world box
  EXPECT_FALSE(drag.touches(*bench, bench->eyelid));
  EXPECT_FALSE(drag.touchesTarget(*bench));  // the towel has no target rectangle
}

TEST_F(ToolDragTest, ATargetRectangleHasADesignOriginAndAnUnscaledSize) {
  // Twice the design width moves the target's origin from 444 to 888, while its size stays 5 × 5.
  My_ScreenSize = {2048, 768};
  drag.pickUp(*bench, *drag.row(9), {0, 0});
  drag.follow(*bench, {888, 400});  // local offset: (888, 460)
  EXPECT_EQ(bench->sliceHand->getPosition(), engine::Vec2(888, 460));
  EXPECT_TRUE(drag.touchesTarget(*bench));  // target origin (888, 483)
  // The slice is now centred at 700 and reaches to about 740, well short of 888.
  drag.follow(*bench, {700, 400});
  EXPECT_FALSE(drag.touchesTarget(*bench));
}

TEST_F(ToolDragTest, ReleasingSendsTheItemHomeOrParksTheHeldSprite) {
  drag.pickUp(*bench, *drag.row(3), {200, 300});
  drag.releaseHome(*bench);
  EXPECT_EQ(drag.heldId(), 0);
  EXPECT_TRUE(bench->towel->isVisible());
  EXPECT_EQ(bench->towel->getPosition(), engine::Vec2(570, 160));
  EXPECT_TRUE(ScreenKit::isParked(bench->towelHand));
  EXPECT_FALSE(bench->towelHand->isVisible());

  drag.pickUp(*bench, *drag.row(2), {100, 100});
  drag.follow(*bench, {100, 100});
  drag.releaseHome(*bench, 0.5f);
  // With a duration the way home takes time, so right after the release the soap is still at
  // finger plus offset.
  EXPECT_EQ(bench->soap->getPosition(), engine::Vec2(100, 160));
  advance(0.6);
  EXPECT_EQ(bench->soap->getPosition(), engine::Vec2(400, 160));

  drag.pickUp(*bench, *drag.row(2), {100, 100});
  // Parking takes the item off the page instead of sending it home, and also ends the hold, as the
  // next release shows.
  drag.releaseParked(*bench);
  EXPECT_TRUE(ScreenKit::isParked(bench->soap));
  drag.releaseHome(*bench);  // nothing held: nothing moves
  EXPECT_TRUE(ScreenKit::isParked(bench->soap));
}

}  // namespace
