/*
 * Drives a scroll view with simulated fingers and reads its content offset after a number of
 * frames. The fixture puts the view on a running scene with its content scrolled to the top, so
 * the tests start from kTop unless they set another offset. They cover dragging, gliding,
 * springing back, animated offsets, which touches the view takes, and clipping of what it draws.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "PixelFixtures.h"
#include "render/SceneRenderer.h"
#include "scene/Scene.h"
#include "scene/ScrollView.h"

namespace engine {
namespace {

// A one-by-one receiver at priority 0 that claims every touch, like a touch-down menu.
class ClaimingLayer : public Layer {
 public:
  static RefPtr<ClaimingLayer> create() {
    RefPtr<ClaimingLayer> layer(new ClaimingLayer());
    layer->setTouchMode(TouchMode::OneByOne);
    layer->setTouchPriority(0);
    layer->setTouchEnabled(true);
    return layer;
  }
  bool touchBegan(Touch*) override {
    ++began;
    return true;
  }
  void touchEnded(Touch*) override { ++ended; }
  int began = 0, ended = 0;
};

// A view of 200 × 300 at (100, 100) over 900 units of content, showing the content's top.
class ScrollViewTest : public testing::EngineTest {
 protected:
  // The offset is the content's lower edge relative to the view's, so -600 lines up the two top
  // edges and 0 the two bottom edges.
  static constexpr float kTop = 300 - 900;

  ScrollViewTest() {
    scene = Scene::create();
    runScene(scene);
    view = ScrollView::create({200, 300});
    view->setPosition(100, 100);
    view->setContainerSize({200, 900});
    view->setContentOffset({0, kTop});
    scene->addChild(view.get());
  }
  float offsetY() const { return view->getContentOffset().y; }

  RefPtr<Scene> scene;
  RefPtr<ScrollView> view;
};

TEST_F(ScrollViewTest, DragMovesTheContentWithTheFinger) {
  press(0, {200, 200});
  for (int i = 1; i <= 10; ++i) {
    // Ten steps of 10 units move the finger from y 200 to 300, and the content must follow one to
    // one.
    move(0, {200, 200.0f + 10 * i});
    frames(1);
  }
  EXPECT_TRUE(view->isDragging());
  EXPECT_FLOAT_EQ(offsetY(), kTop + 100);
  release(0, {200, 300});
  EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, ReleasedContentGlidesOnThenStopsWithinBounds) {
  drag({200, 150}, {200, 350}, 0.5);
  const float atRelease = offsetY();
  // The finger travels 200 units; the check asks for more than 150 of them.
  EXPECT_GT(atRelease, kTop + 150);
  advance(3.0);
  EXPECT_GT(offsetY(), atRelease);
  EXPECT_GE(offsetY(), view->minOffsetY());
  EXPECT_LE(offsetY(), view->maxOffsetY());
  EXPECT_FALSE(view->isMoving());
}

TEST_F(ScrollViewTest, ContentDraggedPastAnEndSpringsBack) {
  struct Case {
    float start, dy, settled;
  };
  // The first case goes from -600 to -750 and returns to -600; the second goes from 0 to 120 and
  // returns to 0.
  for (const Case c : {Case{kTop, -150, kTop}, Case{0, 120, 0}}) {
    view->setContentOffset({0, c.start});
    press(0, {200, 250});
    move(0, {200, 250 + c.dy});
    frames(1);
    EXPECT_FLOAT_EQ(offsetY(), c.start + c.dy);
    release(0, {200, 250 + c.dy});
    advance(1.0);
    EXPECT_FLOAT_EQ(offsetY(), c.settled);
    EXPECT_FALSE(view->isMoving());
  }
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewAreNotClaimed) {
  // The view covers x 100 to 300 and y 100 to 400, so this drag runs to its left and the next one
  // above it.
  drag({50, 200}, {50, 380}, 0.3);
  drag({200, 450}, {200, 600}, 0.3);
  advance(1.0);
  EXPECT_FLOAT_EQ(offsetY(), kTop);
}

TEST_F(ScrollViewTest, DoesNotSwallowTouchesFromReceiversInsideIt) {
  RefPtr<ClaimingLayer> inside = ClaimingLayer::create();
  view->getContainer()->addChild(inside.get());
  press(0, {200, 200});
  EXPECT_TRUE(view->isDragging());
  EXPECT_EQ(inside->began, 1);
  release(0, {200, 200});
  EXPECT_EQ(inside->ended, 1);
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesAfterTheBounceTime) {
  view->setContentOffset({0, -100}, true);
  EXPECT_TRUE(view->isMoving());
  advance(ScrollView::kBounceSeconds + 0.05);
  EXPECT_FLOAT_EQ(offsetY(), -100);
}

TEST_F(ScrollViewTest, DrawingIsClippedToTheView) {
  view->getContainer()->addChild([] {
    RefPtr<Sprite> content = test::spriteOf(test::filledImage(200, 900, 0xffffffffu));
    content->setAnchorPoint({0, 0});
    return content;
  }());
  SceneRenderer renderer;
  renderer.render(director());
  const Image& frame = renderer.frame();
  // Design y counts upwards and image rows downwards, so y 250 is row 517.
  auto at = [&](int x, int designY) { return frame.at(x, 768 - 1 - designY); };
  EXPECT_EQ(at(150, 250), 0xffffffffu);  // inside the view
  EXPECT_EQ(at(150, 450), 0xff000000u);  // above it: content there, but clipped
  EXPECT_EQ(at(50, 250), 0xff000000u);
  // The content spans y -500 to 400 here, so it reaches this point below the view and only
  // clipping keeps it black.
  EXPECT_EQ(at(150, 50), 0xff000000u);
}

}  // namespace
}  // namespace engine
