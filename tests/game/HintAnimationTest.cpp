/*
 * Checks the timing of the hint circle: transparent at first, shown after a delay, then pulsing
 * until hidden. The tests step the engine frame by frame and read the circle's opacity, scale and
 * position.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineTest.h"
#include "GameState.h"
#include "HintAnimation.h"
#include "ScreenKit.h"
#include "scene/Scene.h"

namespace {

using engine::Vec2;

class HintAnimationTest : public engine::testing::EngineTest {
 protected:
  HintAnimationTest() {
    resetGameState();
    auto scene = engine::Scene::create();
    auto layer = HintAnimation::create();
    // The raw pointer stays valid because the running scene keeps the layer.
    hint = layer.get();
    scene->addChild(layer);
    runScene(scene);
  }

  // Runs `seconds` of frames; true when the circle had opacity 0 on every one of them.
  bool staysHidden(double seconds) {
    bool hidden = true;
    for (int i = 0; i < int(seconds * 60.0); ++i) {
      // Runs on every pass, even after the circle has shown, so the full time always elapses.
      frames(1);
      hidden = hidden && hint->getCircle()->getOpacity() == 0;
    }
    return hidden;
  }

  HintAnimation* hint = nullptr;
};

TEST_F(HintAnimationTest, CircleStartsTransparentFarOffScreen) {
  const engine::Sprite* circle = hint->getCircle();
  ASSERT_NE(circle, nullptr);
  EXPECT_FALSE(circle->isPlaceholder());
  EXPECT_EQ(circle->getPosition(), (Vec2{1000000.0f, 1000000.0f}));
  EXPECT_EQ(circle->getOpacity(), 0);
  EXPECT_FLOAT_EQ(circle->getScale(), ScreenKit::baseScale());
  EXPECT_TRUE(hint->isTouchEnabled());
}

TEST_F(HintAnimationTest, AppearsAfterItsDelayAndPulses) {
  const float base = ScreenKit::baseScale();
  hint->RoundHint({400.0f, 300.0f}, 1.0f);
  const engine::Sprite* circle = hint->getCircle();
  EXPECT_EQ(circle->getPosition(), (Vec2{400.0f, 300.0f}));
  EXPECT_EQ(circle->getZOrder(), 100000);
  EXPECT_TRUE(circle->isVisible());
  // 0.98 s is cut to 58 whole frames, about 0.97 s; the 0.06 s after it then crosses the 1 s
  // delay.
  EXPECT_TRUE(staysHidden(0.98));
  advance(0.06);
  EXPECT_EQ(circle->getOpacity(), 255);
  // Both start outside the expected range, so the first frame replaces them.
  float low = 10.0f, high = 0.0f;
  for (int i = 0; i < 180; ++i) {
    frames(1);
    low = std::min(low, circle->getScale());
    high = std::max(high, circle->getScale());
  }
  EXPECT_NEAR(low, 0.3f * base, 0.01f);
  EXPECT_NEAR(high, 0.8f * base, 0.01f);
}

TEST_F(HintAnimationTest, HiddenBeforeItsDelayNeverShows) {
  hint->RoundHint({400.0f, 300.0f}, 1.0f);
  advance(0.5);
  hint->HideRoundHint();
  // Reaches 2.5 s after the call, well past the 1 s delay.
  EXPECT_TRUE(staysHidden(2.0));
  EXPECT_EQ(hint->getCircle()->getPosition(), (Vec2{10000.0f, 100000.0f}));
  // No action may remain, or the pending delay could still bring the circle up.
  EXPECT_EQ(hint->getCircle()->numberOfRunningActions(), 0);
  hint->HideRoundHint();  // again, with nothing shown
  EXPECT_EQ(hint->getCircle()->getOpacity(), 0);
}

TEST_F(HintAnimationTest, SecondHintReplacesTheFirstWithItsOwnDelay) {
  hint->RoundHint({100.0f, 100.0f}, 1.0f);
  advance(0.5);
  hint->RoundHint({600.0f, 500.0f}, 1.0f);
  // The first hint would have appeared 0.5 s into this wait, so staying hidden shows its delay was
  // dropped.
  EXPECT_TRUE(staysHidden(0.98));  // 1.48 s after the first call
  advance(0.06);
  EXPECT_EQ(hint->getCircle()->getOpacity(), 255);
  EXPECT_EQ(hint->getCircle()->getPosition(), (Vec2{600.0f, 500.0f}));
}

}  // namespace
