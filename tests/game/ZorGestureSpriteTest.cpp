/*
 * Presses, moves and releases fingers on stickers that can be dragged, scaled and turned, and
 * checks their place, scale, rotation and listening state. A sticker hears touches while it is in
 * the running scene; one finger drags it, and a second one turns the drag into a pinch. The global
 * CanMoveSticker goes up with a grab and must come down when the grab ends or the sticker leaves,
 * so the fixture resets the game state before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTest.h"
#include "GameState.h"
#include "ZorGestureSprite.h"
#include "input/TouchDispatcher.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace {

using engine::RefPtr;
using engine::Vec2;

// 80 × 80 design units.
constexpr const char* kSticker = "Sticker Use_1.png";
constexpr Vec2 kAt{300.0f, 300.0f};

class ZorGestureSpriteTest : public engine::testing::EngineTest {
 protected:
  ZorGestureSpriteTest() {
    resetGameState();
    auto scene = engine::Scene::create();
    board = engine::Layer::create();
    scene->addChild(board);
    runScene(scene);
    // The pinch tests need the second finger to be delivered as well.
    context().touchDispatcher().setMultipleTouchEnabled(true);
  }
  ~ZorGestureSpriteTest() override { resetGameState(); }

  // The returned pointer is not owned: it is good only while the board, or a reference kept by the
  // test, holds the sticker.
  ZorGestureSprite* add(Vec2 at, int z = 25) {
    auto sticker = ZorGestureSprite::create(kSticker);
    sticker->setPosition(at);
    board->addChild(sticker, z);
    return sticker.get();
  }

  // Two fingers down on the sticker, `gap` apart horizontally around its centre.
  void pinchFrom(float gap) {
    // The widest gap used is 60, which puts the fingers at 270 and 330, inside the sticker's 260
    // to 340.
    press(0, kAt + Vec2{-gap / 2.0f, 0.0f});
    press(1, kAt + Vec2{gap / 2.0f, 0.0f});
  }

  RefPtr<engine::Layer> board;
};

TEST_F(ZorGestureSpriteTest, ListensOnlyWhileInTheRunningScene) {
  EXPECT_EQ(ZorGestureSprite::create("no such sticker.png"), nullptr);
  auto sticker = ZorGestureSprite::create(kSticker);
  ASSERT_NE(sticker, nullptr);
  EXPECT_FALSE(sticker->isTouchRegistered());
  board->addChild(sticker, 25);
  EXPECT_TRUE(sticker->isTouchRegistered());
  EXPECT_TRUE(context().touchDispatcher().isRegistered(sticker.get()));
  sticker->setTouchEnabled(false);
  EXPECT_FALSE(context().touchDispatcher().isRegistered(sticker.get()));
  // Listening is switched on again so that the removal below is what ends it.
  sticker->setTouchEnabled(true);
  sticker->removeFromParent();
  EXPECT_FALSE(sticker->isTouchRegistered());
  EXPECT_FALSE(context().touchDispatcher().isRegistered(sticker.get()));
}

TEST_F(ZorGestureSpriteTest, OneFingerDragsAndRaisesTheSticker) {
  ZorGestureSprite* sticker = add(kAt);
  ZorGestureSprite* other = add({600.0f, 300.0f});
  press(0, kAt + Vec2{10.0f, 5.0f});
  EXPECT_TRUE(sticker->isGrabbed());
  EXPECT_TRUE(CanMoveSticker);
  move(0, {410.0f, 205.0f});
  // The grip point is kept: the finger took hold (10, 5) off the centre, so (410, 205) puts the
  // centre at (400, 200).
  EXPECT_EQ(sticker->getPosition(), (Vec2{400.0f, 200.0f}));
  EXPECT_EQ(sticker->getZOrder(), ZorGestureSprite::kDraggedZ);
  EXPECT_EQ(other->getZOrder(), 25);
  // Being last among the children, the raised sticker is drawn over the other one.
  EXPECT_EQ(board->getChildren().back().get(), sticker);
  release(0, {410.0f, 205.0f});
  EXPECT_FALSE(sticker->isGrabbed());
  EXPECT_FALSE(CanMoveSticker);
}

TEST_F(ZorGestureSpriteTest, DragStartingOutsideMovesNothing) {
  ZorGestureSprite* sticker = add(kAt);
  // The finger ends on the sticker's centre, but only a touch that begins on the sticker grabs it.
  drag({100.0f, 100.0f}, {300.0f, 300.0f}, 0.2);
  EXPECT_EQ(sticker->getPosition(), kAt);
  EXPECT_FALSE(CanMoveSticker);
}

TEST_F(ZorGestureSpriteTest, OverlappingStickersMoveOnlyTheFirstListener) {
  ZorGestureSprite* first = add(kAt);
  ZorGestureSprite* second = add(kAt + Vec2{20.0f, 0.0f});
  // This point, (310, 300), lies on both stickers, which cover 260 to 340 and 280 to 360; the one
  // added first takes the touch.
  press(0, kAt + Vec2{10.0f, 0.0f});
  move(0, {500.0f, 500.0f});
  EXPECT_TRUE(first->isGrabbed());
  EXPECT_FALSE(second->isGrabbed());
  EXPECT_EQ(first->getPosition(), (Vec2{490.0f, 500.0f}));
  EXPECT_EQ(second->getPosition(), (kAt + Vec2{20.0f, 0.0f}));
  release(0, {500.0f, 500.0f});
}

TEST_F(ZorGestureSpriteTest, PinchStopsAtTheScaleLimits) {
  struct Case {
    float from, to, scale;
  };
  // The scale is the new gap over the old: 48 / 40 = 1.2 is kept, 70 / 40 = 1.75 is held at 1.3,
  // and 20 / 60 = 0.33 is raised to 0.5.
  const Case cases[] = {{40.0f, 48.0f, 1.2f}, {40.0f, 70.0f, 1.3f}, {60.0f, 20.0f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    ZorGestureSprite* sticker = add(kAt);
    pinchFrom(c.from);
    EXPECT_FALSE(sticker->isDragAllowed());
    moveTogether({0, 1}, {kAt + Vec2{-c.to / 2.0f, 0.0f}, kAt + Vec2{c.to / 2.0f, 0.0f}});
    EXPECT_NEAR(sticker->getScale(), c.scale, 1e-5f);
    EXPECT_NEAR(sticker->getRotation(), 0.0f, 1e-4f);
    EXPECT_EQ(sticker->getPosition(), kAt);
    release(0, kAt);
    release(1, kAt);
    EXPECT_TRUE(sticker->isDragAllowed());
    // A sticker left here would lie under the next case's fingers and, as the earlier listener,
    // take its touches.
    sticker->removeFromParent();
  }
  EXPECT_FALSE(CanMoveSticker);
}

TEST_F(ZorGestureSpriteTest, TwoFingersTurnWithTheFirstFinger) {
  ZorGestureSprite* sticker = add(kAt);
  press(0, kAt + Vec2{30.0f, 0.0f});
  press(1, kAt + Vec2{-30.0f, 0.0f});
  // The first finger goes a quarter turn round the centre, counter-clockwise on screen: the
  // sticker turns with it (rotation is clockwise positive).
  moveTogether({0, 1}, {kAt + Vec2{0.0f, 30.0f}, kAt + Vec2{0.0f, -30.0f}});
  EXPECT_NEAR(sticker->getRotation(), -90.0f, 1e-3f);
  EXPECT_NEAR(sticker->getScale(), 1.0f, 1e-5f);
  // With turning off, the next quarter turn still adds up to -180, but the sticker stays drawn at
  // -90.
  sticker->setRotateOff(true);
  moveTogether({0, 1}, {kAt + Vec2{-30.0f, 0.0f}, kAt + Vec2{30.0f, 0.0f}});
  EXPECT_NEAR(sticker->getAccumulatedRotation(), -180.0f, 1e-3f);
  EXPECT_NEAR(sticker->getRotation(), -90.0f, 1e-3f);
  // A second finger stops dragging until both are up.
  move(0, {500.0f, 500.0f});
  EXPECT_EQ(sticker->getPosition(), kAt);
}

TEST_F(ZorGestureSpriteTest, CancelKeepsTheGrabUntilALaterTouchEnds) {
  ZorGestureSprite* sticker = add(kAt);
  press(0, kAt);
  cancel(0);
  EXPECT_EQ(sticker->getTouchCount(), 0);
  EXPECT_TRUE(sticker->isGrabbed());
  EXPECT_TRUE(CanMoveSticker);
  // This tap is far from the sticker, so the grab is ended by a touch that never began on it.
  tap({900.0f, 700.0f});
  EXPECT_FALSE(sticker->isGrabbed());
  EXPECT_FALSE(CanMoveSticker);
}

TEST_F(ZorGestureSpriteTest, AGrabbedStickerThatLeavesLetsGo) {
  ZorGestureSprite* sticker = add(kAt);
  // Removal drops the board's reference; this one keeps the sticker alive for the checks that
  // follow.
  RefPtr<ZorGestureSprite> keep(sticker);
  press(0, kAt);
  ASSERT_TRUE(CanMoveSticker);
  sticker->removeFromParent();
  EXPECT_FALSE(CanMoveSticker);
  EXPECT_FALSE(sticker->isGrabbed());
  // The finger is still down, but the sticker has stopped listening and must not follow it.
  move(0, {500.0f, 500.0f});
  release(0, {500.0f, 500.0f});
  EXPECT_EQ(sticker->getPosition(), kAt);
}

TEST_F(ZorGestureSpriteTest, AFingerDownBeforeTheStickerDoesNotCount) {
  press(5, {900.0f, 100.0f});
  ZorGestureSprite* sticker = add(kAt);
  frames(1);
  // The sticker gets no begin for this finger, so its end must leave the count at 0, not -1, and
  // the later drag must still work.
  release(5, {900.0f, 100.0f});
  EXPECT_EQ(sticker->getTouchCount(), 0);
  drag(kAt, kAt + Vec2{50.0f, 0.0f}, 0.1);
  EXPECT_EQ(sticker->getPosition(), (kAt + Vec2{50.0f, 0.0f}));
}

}  // namespace
