/*
 * Samples keyed values at a point in time. evaluate() finds the two keys around that time and
 * blends each channel by the curve of the earlier one. Before the first key it leaves the output
 * alone and returns false, and from the last key on it holds that key's value.
 */
#include "skeleton/CurveTimeline.h"

#include <algorithm>

namespace engine {
namespace {

float cubic(float p0, float p1, float p2, float p3, float s) {
  const float r = 1 - s;
  return r * r * r * p0 + 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s * p3;
}

// The curve parameter whose time fraction is p; bisection is exact enough and cannot diverge.
float solveForTime(const CurveTimeline::Bezier& b, float p) {
  // Relies on control times that make time rise with the parameter; 24 halvings narrow the range
  // to 2^-24.
  float lo = 0, hi = 1;
  for (int i = 0; i < 24; ++i) {
    const float mid = 0.5f * (lo + hi);
    if (cubic(0, b.cx1, b.cx2, 1, mid) < p) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return 0.5f * (lo + hi);
}

}  // namespace

CurveTimeline::CurveTimeline(Kind kind, int target) : kind_(kind), target_(target) {}

int CurveTimeline::channelCount(Kind kind) {
  switch (kind) {
    case Kind::Translate:
    case Kind::Scale:
    case Kind::Shear:
      return 2;
    case Kind::Color:
      return 4;
    case Kind::Rgb:
      return 3;
    default:
      return 1;
  }
}

bool CurveTimeline::evaluate(float time, std::array<float, 4>& out) const {
  if (keys_.empty() || time < keys_.front().time) return false;
  if (time >= keys_.back().time) {
    out = keys_.back().value;
    return true;
  }
  // The last key at or before `time`; keys are sorted by time.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Key& k) { return t < k.time; });
  // The early returns leave a time at or after the first key and before the last, so both
  // neighbours exist.
  const Key& a = *(next - 1);
  const Key& b = *next;
  const float span = b.time - a.time;
  const float p = span > 0 ? (time - a.time) / span : 1.0f;
  const int n = channels();
  for (int i = 0; i < n; ++i) {
    switch (a.curve) {
      case Curve::Stepped:
        out[i] = a.value[i];
        break;
      case Curve::Linear:
        out[i] = a.value[i] + (b.value[i] - a.value[i]) * p;
        break;
      case Curve::Bezier: {
        const Bezier& c = a.bezier[i];
        // The time fraction is first turned into the curve parameter, and that parameter then
        // gives the value; the two differ unless the control times are evenly spaced.
        out[i] = cubic(a.value[i], c.cy1, c.cy2, b.value[i], solveForTime(c, p));
        break;
      }
    }
  }
  return true;
}

}  // namespace engine
