/*
 * Computes stateless easing curves from piecewise parabolas and cubics.
 */
#include "actions/Easing.h"

namespace engine::easing {

namespace {
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float linear(float t) { return t; }

// Four parabolas joined at height 1: at t = 1/2.75 the first gives 7.5625 / 2.75² = 1, and the
// second gives 0.25 + 0.75 = 1.
float bounceOut(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) { return 1.0f - bounceOut(1.0f - t); }

float backIn(float t) { return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot); }

// Equals 1 - backIn(1 - t), written out.
float backOut(float t) {
  t -= 1.0f;
  return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}

// Each half is a back curve at half height; both give 0.5 at t = 0.5.
float backInOut(float t) {
  const float s = kBackOvershoot * 1.525f;
  t *= 2.0f;
  if (t < 1.0f) return (t * t * ((s + 1.0f) * t - s)) / 2.0f;
  t -= 2.0f;
  return (t * t * ((s + 1.0f) * t + s)) / 2.0f + 1.0f;
}

}  // namespace engine::easing
