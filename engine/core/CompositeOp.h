#pragma once

#include <optional>

#include "core/BlendFunc.h"

namespace engine {

// How a quad combines with the surface (the renderer's operators, one per supported GL pair). The
// first three leave pixels outside the picture's coverage untouched by themselves; the "within the
// quad" ones touch every pixel the quad covers even where the picture is transparent, so the
// renderer limits them to the quad.
enum class CompositeOp {
  Over,            // premultiplied "over"
  DestinationOut,  // surface × (1 − source alpha)
  Add,             // saturating sum
  Clear,           // every covered pixel becomes transparent
  Source,          // covered pixels become the source
  SourceIn,        // covered pixels become source × surface alpha
};

// True for operators whose effect must be limited to the quad explicitly.
constexpr bool isWithinQuad(CompositeOp op) {
  return op == CompositeOp::Clear || op == CompositeOp::Source || op == CompositeOp::SourceIn;
}

// The operator for a GL factor pair; empty when the pair has no mapping.
std::optional<CompositeOp> compositeOpFor(BlendFunc blend);

// The operator for a pair drawn while only alpha is written. Only pairs that never add colour
// (source factor ZERO) keep the straight colour under a pure scale of all channels, which is
// what writing alpha alone means in premultiplied storage; other pairs have no mapping.
std::optional<CompositeOp> alphaOnlyCompositeOpFor(BlendFunc blend);

// Whether the renderer can draw a GL factor pair (normal, or alpha-only writing). Drawing an
// unsupported pair is a programming error: it asserts, and release builds draw "over". Readers of
// outside data (particles, skeletons) check here and fall back to normal blending.
inline bool isSupported(BlendFunc blend) { return compositeOpFor(blend).has_value(); }
inline bool isSupportedAlphaOnly(BlendFunc blend) {
  return alphaOnlyCompositeOpFor(blend).has_value();
}

}  // namespace engine
