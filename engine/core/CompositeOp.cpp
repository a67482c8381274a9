/*
 * Turns a GL factor pair into a compositing operator by looking it up in one of two constant
 * tables, for normal or alpha-only drawing. Both lookups share one search, and a pair without a
 * row gives an empty result for the caller to handle.
 */
#include "core/CompositeOp.h"

#include <span>

namespace engine {
namespace {

struct BlendMapping {
  BlendFunc blend;
  CompositeOp op;
};

// Textures are premultiplied, so (SRC_ALPHA, …) pairs are drawn as ONE with the vertex colour
// premultiplied, exactly like their ONE counterparts.
constexpr BlendMapping kMappings[] = {
    {{gl::ONE, gl::ONE_MINUS_SRC_ALPHA}, CompositeOp::Over},
    {{gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA}, CompositeOp::Over},
    {{gl::ZERO, gl::ONE_MINUS_SRC_ALPHA}, CompositeOp::DestinationOut},
    {{gl::ZERO, gl::ZERO}, CompositeOp::Clear},
    {{gl::ONE, gl::ZERO}, CompositeOp::Source},
    {{gl::DST_ALPHA, gl::ZERO}, CompositeOp::SourceIn},
    {{gl::SRC_ALPHA, gl::ONE}, CompositeOp::Add},
    {{gl::ONE, gl::ONE}, CompositeOp::Add},
};

// Both rows scale colour and alpha alike: with source alpha 0.25, premultiplied colour 0.4 at
// alpha 0.8 becomes 0.3 at 0.6, still straight colour 0.5.
constexpr BlendMapping kAlphaOnlyMappings[] = {
    {{gl::ZERO, gl::ONE_MINUS_SRC_ALPHA}, CompositeOp::DestinationOut},
    {{gl::ZERO, gl::ZERO}, CompositeOp::Clear},
};

// Source and destination factors must both match exactly.
std::optional<CompositeOp> find(std::span<const BlendMapping> table, BlendFunc blend) {
  for (const BlendMapping& m : table) {
    if (m.blend == blend) return m.op;
  }
  return std::nullopt;
}

}  // namespace

std::optional<CompositeOp> compositeOpFor(BlendFunc blend) { return find(kMappings, blend); }

std::optional<CompositeOp> alphaOnlyCompositeOpFor(BlendFunc blend) {
  return find(kAlphaOnlyMappings, blend);
}

}  // namespace engine
