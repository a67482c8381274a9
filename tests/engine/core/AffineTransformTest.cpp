/*
 * Pins down the conventions of the 2D transform, with y pointing up: positive angles turn
 * clockwise, and a product is read from right to left.
 */
#include <gtest/gtest.h>

#include "core/AffineTransform.h"

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

namespace {

void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

}  // namespace

TEST(AffineTransform, ClockwiseRotationTurnsUpToRight) {
  expectNear(AffineTransform::rotationClockwise(90).apply({0, 1}), {1, 0});
  expectNear(AffineTransform::rotationClockwise(90).apply({1, 0}), {0, -1});
}

TEST(AffineTransform, ProductAppliesRightOperandFirst) {
  const auto t = AffineTransform::translation(10, 0) * AffineTransform::scaling(2, 3);
  // Scaling first gives (2, 3) and the shift then gives (12, 3); the other order would give (22,
  // 3).
  expectNear(t.apply({1, 1}), {12, 3});
}

TEST(AffineTransform, InverseUndoesTheMap) {
  const auto t = AffineTransform::translation(5, -7) * AffineTransform::rotationClockwise(30) *
                 AffineTransform::scaling(2, 0.5f);
  expectNear(t.inverted().apply(t.apply({3, 4})), {3, 4});
}

TEST(AffineTransform, RectBoundsOfARotatedSquare) {
  // The corners lie √2 from the centre, so the bounds run from -√2 to √2.
  const Rect r = AffineTransform::rotationClockwise(45).applyToRect({-1, -1, 2, 2});
  EXPECT_NEAR(r.size.width, 2.8284f, 1e-3f);
  EXPECT_NEAR(r.origin.x, -1.4142f, 1e-3f);
}
