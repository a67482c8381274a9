/*
 * Drives a three-page strip through the engine's test harness and checks its layout, its entry
 * slide, its paging animation and its touch handling. The fixture runs the scene in its
 * constructor, so the entry slide is under way when a test body begins, and tests that need the
 * strip at rest call settle() first. Paging is read back from the strip's position, its own
 * current page and the globals Which_Page and pageno.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "GameState.h"
#include "PageScrollLayer.h"
#include "TouchProbe.h"
#include "scene/Scene.h"

namespace {

using engine::RefPtr;
using engine::Vec2;

class PageScrollLayerTest : public engine::testing::EngineTest {
 protected:
  static constexpr int kOffset = 124;  // pages 900 wide
  // 1024 - 124 = 900, so page n is in view when the strip stands at x = -(n - 1) * 900.
  static constexpr int kPageWidth = 1024 - kOffset;

  PageScrollLayerTest() {
    // The page counters are globals, so a value left by an earlier test would otherwise carry
    // over.
    resetGameState();
    for (int i = 0; i < 3; ++i) pages.push_back(engine::Node::create());
    scene = engine::Scene::create();
    strip = PageScrollLayer::create(pages, kOffset, {{0.0f, 100.0f}, {900.0f, 500.0f}});
    scene->addChild(strip);
    runScene(scene);
  }

  // The strip in place on page 1.
  void settle() { advance(1.6); }

  std::vector<RefPtr<engine::Node>> pages;
  RefPtr<engine::Scene> scene;
  RefPtr<PageScrollLayer> strip;
};

TEST_F(PageScrollLayerTest, LaysOutThePagesSideBySide) {
  EXPECT_EQ(strip->getPageWidth(), kPageWidth);
  EXPECT_EQ(strip->getScreenHeight(), 768);
  EXPECT_EQ(strip->getPageCount(), 3);
  EXPECT_EQ(strip->getCurrentPage(), 1);
  EXPECT_EQ(strip->getViewRect().size.height, 500.0f);
  ASSERT_EQ(strip->getChildren().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(strip->getChildren()[i].get(), pages[i].get());
    EXPECT_EQ(pages[i]->getAnchorPoint(), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(pages[i]->getPosition(), (Vec2{float(i * kPageWidth), 0.0f}));
  }
}

TEST_F(PageScrollLayerTest, EntersFromTheLeftOverOneAndAHalfSeconds) {
  EXPECT_FLOAT_EQ(strip->getPositionX(), -4000.0f);
  advance(0.75);
  EXPECT_NEAR(strip->getPositionX(), -2000.0f, 1.0f);
  // 0.75 + 0.73 = 1.48 s, just short of the end; the next 0.02 s completes the slide.
  advance(0.73);
  EXPECT_LT(strip->getPositionX(), 0.0f);
  advance(0.02);
  EXPECT_EQ(strip->getPosition(), (Vec2{0.0f, 0.0f}));
}

TEST_F(PageScrollLayerTest, NextPageMovesTheCountersAndPageOneDoesNot) {
  settle();
  strip->moveToNextPage();
  EXPECT_EQ(Which_Page, 2);
  EXPECT_EQ(pageno, 2);
  EXPECT_EQ(strip->getCurrentPage(), 2);
  float furthest = 0.0f;
  // 18 frames are 0.3 s. Sampling after each one is needed because the final position alone cannot
  // show the overshoot.
  for (int i = 0; i < 18; ++i) {
    frames(1);
    furthest = std::min(furthest, strip->getPositionX());
  }
  EXPECT_FLOAT_EQ(strip->getPositionX(), -float(kPageWidth));
  EXPECT_LT(furthest, -float(kPageWidth));  // the back-out ease overshoots

  strip->moveToPage(1);
  advance(0.3);
  EXPECT_FLOAT_EQ(strip->getPositionX(), 0.0f);
  EXPECT_EQ(strip->getCurrentPage(), 1);
  // moveToPage() changes the strip's own page and leaves both globals where moveToNextPage() put
  // them.
  EXPECT_EQ(Which_Page, 2);
  EXPECT_EQ(pageno, 2);
}

TEST_F(PageScrollLayerTest, PreviousPageUndoesNextPage) {
  settle();
  strip->moveToNextPage();
  // The second call comes while the first slide has yet to run, and must still end on page 3, at
  // -1800.
  strip->moveToNextPage();
  advance(0.3);
  EXPECT_FLOAT_EQ(strip->getPositionX(), -2.0f * kPageWidth);
  strip->moveToPreviousPage();
  advance(0.3);
  EXPECT_FLOAT_EQ(strip->getPositionX(), -float(kPageWidth));
  EXPECT_EQ(strip->getCurrentPage(), 2);
  EXPECT_EQ(Which_Page, 2);
  EXPECT_EQ(pageno, 2);
  strip->moveToPage(3);
  advance(0.3);
  EXPECT_FLOAT_EQ(strip->getPositionX(), -2.0f * kPageWidth);
}

TEST_F(PageScrollLayerTest, PagingDuringTheEntryEndsOnTheNewPage) {
  advance(0.5);
  strip->moveToNextPage();
  // Longer than the 1 s the entry had left, so an entry still running would pull the strip back to
  // 0 by now.
  advance(2.0);
  EXPECT_FLOAT_EQ(strip->getPositionX(), -float(kPageWidth));
}

TEST_F(PageScrollLayerTest, RecordsTouchDownInTheParentWithoutSwallowing) {
  // The fixture's RefPtr keeps the strip alive while it has no parent.
  scene->removeChild(strip.get());
  auto holder = engine::Layer::create();
  holder->setPosition(100.0f, 0.0f);
  holder->addChild(strip);
  scene->addChild(holder);
  auto probe = TouchProbe::create(1);
  scene->addChild(probe);
  tap({350.0f, 200.0f});
  // The holder stands at x = 100, so 350 on the screen is 350 - 100 = 250 in the parent's space.
  EXPECT_EQ(strip->getTouchStartX(), 250);
  EXPECT_EQ(probe->began, 1);
}

TEST_F(PageScrollLayerTest, TouchOffStopsTouchesButNotPaging) {
  settle();
  strip->SetTouchOff(true);
  EXPECT_FALSE(strip->isTouchAllowed());
  EXPECT_FALSE(strip->isTouchEnabled());
  tap({350.0f, 200.0f});
  EXPECT_EQ(strip->getTouchStartX(), 0);
  strip->moveToNextPage();
  advance(0.3);
  EXPECT_FLOAT_EQ(strip->getPositionX(), -float(kPageWidth));
  strip->SetTouchOff(false);
  EXPECT_TRUE(strip->isTouchAllowed());
  tap({350.0f, 200.0f});
  EXPECT_EQ(strip->getTouchStartX(), 350);
}

}  // namespace
