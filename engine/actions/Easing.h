#pragma once

namespace engine {

// Easing curves: plain functions of t in [0, 1] with f(0) = 0 and f(1) = 1 (back curves
// overshoot in between). Penner's formulas.
namespace easing {

using Function = float (*)(float t);

float linear(float t);
float bounceIn(float t);
float bounceOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);

// A curve and the curve that plays it backwards (used by reverse()).
struct Curve {
  Function ease;
  Function reversed;
};

inline constexpr Curve kLinear{linear, linear};
inline constexpr Curve kBounceOut{bounceOut, bounceIn};
inline constexpr Curve kBackIn{backIn, backOut};
inline constexpr Curve kBackOut{backOut, backIn};
inline constexpr Curve kBackInOut{backInOut, backInOut};

}  // namespace easing
}  // namespace engine
