/*
 * Evaluates small hand-built timelines and compares the result with values that can be worked out
 * by hand. A key's curve governs the stretch from that key to the next. Before the first key
 * evaluate returns false, and after the last one it holds the final value.
 */
#include <gtest/gtest.h>

#include "skeleton/CurveTimeline.h"

using engine::CurveTimeline;
using Curve = CurveTimeline::Curve;

namespace {

// Fills only the first channel with the value but gives all channels the same control points.
// Their times are fractions of the segment, while their values are in the timeline's own units.
CurveTimeline::Key key(float time, float value, Curve curve = Curve::Linear,
                       CurveTimeline::Bezier bezier = {}) {
  CurveTimeline::Key k;
  k.time = time;
  k.value = {value};
  k.curve = curve;
  k.bezier.fill(bezier);
  return k;
}

}  // namespace

TEST(CurveTimeline, EvaluatesLinearSteppedAndBezierSegments) {
  CurveTimeline t(CurveTimeline::Kind::Rotate, 0);
  // 1 → 2 linear, 2 → 3 stepped, 3 → 4 an ease from 10 to 20 with control values 10 and 20.
  t.keys() = {key(1, 0), key(2, 10, Curve::Stepped),
              key(3, 10, Curve::Bezier, {0.25f, 10, 0.75f, 20}), key(4, 20)};
  struct Case {
    float time;
    bool posed;
    float value;
  };
  const Case cases[] = {
      {0.5f, false, 0},      {1, true, 0},     {1.25f, true, 2.5f},
      {1.999f, true, 9.99f}, {2.5f, true, 10}, {3, true, 10},
      {3.5f, true, 15},      {4, true, 20},    {9, true, 20},
  };
  for (const Case& c : cases) {
    std::array<float, 4> out{};
    EXPECT_EQ(t.evaluate(c.time, out), c.posed) << c.time;
    if (c.posed) {
      EXPECT_NEAR(out[0], c.value, 1e-3) << c.time;
    }
  }
  EXPECT_FLOAT_EQ(t.duration(), 4);
}

TEST(CurveTimeline, BezierEaseStartsSlowAndEndsSlow) {
  CurveTimeline t(CurveTimeline::Kind::Rotate, 0);
  t.keys() = {key(0, 0, Curve::Bezier, {0.42f, 0, 0.58f, 100}), key(1, 100)};
  std::array<float, 4> early{}, late{};
  t.evaluate(0.1f, early);
  t.evaluate(0.9f, late);
  // A straight line would give 10 and 90 at these times.
  EXPECT_LT(early[0], 10);
  EXPECT_GT(late[0], 90);
  EXPECT_NEAR(early[0] + late[0], 100, 1e-3);  // symmetric ease
}

TEST(CurveTimeline, InterpolatesEveryChannel) {
  CurveTimeline t(CurveTimeline::Kind::Color, 0);
  CurveTimeline::Key a, b;
  a.value = {1, 0, 0.5f, 1};
  b.time = 2;
  b.value = {0, 1, 0.5f, 0};
  t.keys() = {a, b};
  std::array<float, 4> out{};
  // 0.5 s of the 2 s segment is a quarter of the way, so 1 to 0 gives 0.75 and 0 to 1 gives 0.25.
  ASSERT_TRUE(t.evaluate(0.5f, out));
  EXPECT_FLOAT_EQ(out[0], 0.75f);
  EXPECT_FLOAT_EQ(out[1], 0.25f);
  EXPECT_FLOAT_EQ(out[2], 0.5f);
  EXPECT_FLOAT_EQ(out[3], 0.75f);
}
