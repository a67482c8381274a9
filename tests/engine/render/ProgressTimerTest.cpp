/*
 * Draws a red square through a ProgressTimer onto a small image and checks which pixels are
 * painted, for bars and for the radial sweep, then runs actions that change the percentage over
 * time. The drawing tests build a timer with timerOver, set its percentage and render it with
 * drawn into a new image, so leftovers of an earlier draw cannot count. The action tests attach
 * the timer to a running scene instead and read the percentage back after advancing time.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "PixelFixtures.h"
#include "actions/ProgressFromTo.h"
#include "actions/ProgressTo.h"
#include "render/PixmanCanvas.h"
#include "scene/ProgressTimer.h"
#include "scene/Scene.h"

namespace engine {
namespace {

constexpr std::uint32_t kRed = 0xffff0000u;

// Draws the timer over a `side` × `side` picture, with the timer filling it exactly.
Image drawn(ProgressTimer& timer, int side) {
  // Starts fully transparent, so a pixel the timer leaves alone reads 0.
  Image image = test::filledImage(side, side, 0);
  PixmanCanvas canvas(image, {float(side), float(side)});
  timer.setPosition(side / 2.0f, side / 2.0f);
  timer.visit(canvas, AffineTransform::identity());
  return image;
}

RefPtr<ProgressTimer> timerOver(int side, ProgressTimer::Type type) {
  RefPtr<ProgressTimer> timer =
      ProgressTimer::create(test::spriteOf(test::filledImage(side, side, kRed)));
  timer->setType(type);
  return timer;
}

struct BarCase {
  const char* name;
  // A rate of 1 lets the percentage scale that axis about the midpoint; a rate of 0 keeps the axis
  // at its full extent.
  Vec2 midpoint, rate;
  float percentage;
  // Painted part of a 10 × 10 picture, in pixels (rows from the top).
  int x0, x1, y0, y1;
};

// Scene y points up while rows count down, so a bottom-to-top bar at 50 fills rows 5 to 9.
// FromTheMiddleOut at 60 is 6 pixels wide around 5, hence columns 2 to 7.
const BarCase kBarCases[] = {
    {"LeftToRightEmpty", {0, 0.5f}, {1, 0}, 0, 0, 0, 0, 0},
    {"LeftToRightHalf", {0, 0.5f}, {1, 0}, 50, 0, 5, 0, 10},
    {"LeftToRightFull", {0, 0.5f}, {1, 0}, 100, 0, 10, 0, 10},
    {"BottomToTopEmpty", {0, 0}, {0, 1}, 0, 0, 0, 0, 0},
    {"BottomToTopHalf", {0, 0}, {0, 1}, 50, 0, 10, 5, 10},
    {"BottomToTopFull", {0, 0}, {0, 1}, 100, 0, 10, 0, 10},
    {"FromTheMiddleOut", {0.5f, 0.5f}, {1, 0}, 60, 2, 8, 0, 10},
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures.
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

class Bars : public ::testing::TestWithParam<BarCase> {};

TEST_P(Bars, RevealTheRectangleForTheirPercentage) {
  const BarCase& c = GetParam();
  RefPtr<ProgressTimer> timer = timerOver(10, ProgressTimer::Type::Bar);
  timer->setMidpoint(c.midpoint);
  timer->setBarChangeRate(c.rate);
  timer->setPercentage(c.percentage);
  const Image image = drawn(*timer, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool shown = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
      EXPECT_EQ(image.at(x, y), shown ? kRed : 0u) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ProgressTimer, Bars, ::testing::ValuesIn(kBarCases),
                         [](const auto& info) { return std::string(info.param.name); });

int paintedIn(const Image& image, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += image.at(x, y) == kRed;
  }
  return n;
}

TEST(ProgressTimer, RadialQuarterCoversTheTopRightQuarter) {
  RefPtr<ProgressTimer> timer = timerOver(20, ProgressTimer::Type::Radial);
  timer->setPercentage(25);
  const Image image = drawn(*timer, 20);
  EXPECT_EQ(paintedIn(image, 10, 0, 20, 10), 100);
  EXPECT_EQ(paintedIn(image, 0, 0, 10, 10), 0);
  EXPECT_EQ(paintedIn(image, 0, 10, 20, 20), 0);
  // paintedIn counts exact red only. Counting every non-zero pixel too shows that no partly
  // covered pixel lies along the edges of the sweep.
  int touched = 0;
  for (std::uint32_t p : image.pixels) touched += p != 0;
  EXPECT_EQ(touched, 100);
}

TEST(ProgressTimer, RadialTurnsClockwiseFromTwelve) {
  RefPtr<ProgressTimer> timer = timerOver(20, ProgressTimer::Type::Radial);
  timer->setPercentage(12.5f);
  Image image = drawn(*timer, 20);
  // 12.5 % of a turn is 45°. Seen from the centre (10, 10), the middle of pixel (11, 1) is 1.5
  // right and 8.5 up, about 10° past twelve; that of (18, 8) is about 80° past it.
  EXPECT_EQ(image.at(11, 1), kRed);  // just right of 12 o'clock
  EXPECT_EQ(image.at(18, 8), 0u);    // past the half-past-one diagonal
  EXPECT_EQ(image.at(8, 1), 0u);     // left of 12 o'clock
  timer->setPercentage(75);
  image = drawn(*timer, 20);
  // 75 % is 270°, which leaves just the top-left quarter empty.
  EXPECT_EQ(paintedIn(image, 0, 0, 10, 10), 0);
  EXPECT_EQ(paintedIn(image, 0, 10, 20, 20), 200);
  EXPECT_EQ(paintedIn(image, 10, 0, 20, 10), 100);
}

TEST(ProgressTimer, PercentageIsClampedAndFullRadialShowsAll) {
  RefPtr<ProgressTimer> timer = timerOver(8, ProgressTimer::Type::Radial);
  timer->setPercentage(140);
  EXPECT_EQ(timer->getPercentage(), 100);
  EXPECT_EQ(paintedIn(drawn(*timer, 8), 0, 0, 8, 8), 64);
  timer->setPercentage(-5);
  EXPECT_EQ(timer->getPercentage(), 0);
  EXPECT_EQ(paintedIn(drawn(*timer, 8), 0, 0, 8, 8), 0);
}

TEST(ProgressTimer, NullSpriteGivesNoTimer) { EXPECT_FALSE(ProgressTimer::create(nullptr)); }

class ProgressActionTest : public testing::EngineTest {
 protected:
  ProgressActionTest() {
    scene = Scene::create();
    runScene(scene);
    timer = timerOver(4, ProgressTimer::Type::Bar);
    scene->addChild(timer.get());
  }
  RefPtr<Scene> scene;
  RefPtr<ProgressTimer> timer;
};

TEST_F(ProgressActionTest, FromToRunsOverItsDuration) {
  timer->runAction(ProgressFromTo::create(2.0f, 0, 100).get());
  advance(1.0);
  EXPECT_NEAR(timer->getPercentage(), 50, 1);
  // Brings the total to 2.1 s, past the 2 s duration, so the end value must be reached exactly and
  // not overshot.
  advance(1.1);
  EXPECT_EQ(timer->getPercentage(), 100);
}

TEST_F(ProgressActionTest, ToStartsFromTheCurrentPercentage) {
  timer->setPercentage(20);
  timer->runAction(ProgressTo::create(2.0f, 40).get());
  advance(1.0);
  // Halfway from the 20 set beforehand to 40; a start from 0 would give 20 here.
  EXPECT_NEAR(timer->getPercentage(), 30, 0.5);
  advance(1.1);
  EXPECT_EQ(timer->getPercentage(), 40);
}

TEST_F(ProgressActionTest, ZeroDurationJumpsAtOnce) {
  timer->setPercentage(35);
  timer->runAction(ProgressFromTo::create(0, 35, 40).get());
  frames(1);
  EXPECT_EQ(timer->getPercentage(), 40);
}

}  // namespace
}  // namespace engine
