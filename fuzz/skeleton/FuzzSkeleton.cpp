// Skeleton JSON from bytes, against a fixed atlas: load, then pose, animate and draw.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "NullCanvas.h"
#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonJson.h"

namespace {

// One 64 by 64 page with three regions: a is plain, b carries offsets and a 90 degree rotation,
// and face-happy is a small one. Input JSON reaches region-dependent code only by using these
// names.
const char* kAtlas =
    "page.png\nsize: 64, 64\na\n  bounds: 0, 0, 16, 16\nb\n  bounds: 16, 0, 8, 16\n"
    "  offsets: 1, 2, 10, 20\n  rotate: 90\nface-happy\n  bounds: 32, 32, 4, 4\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto atlas = engine::Atlas::parse(kAtlas, "fuzz.atlas");
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  const auto skeletonData = engine::SkeletonJson::read(json, atlas, 1.5f, "fuzz.json");
  if (!skeletonData) return 0;
  engine::Skeleton skeleton(skeletonData);
  engine::AnimationState state(skeletonData);
  // The page matches the atlas's size line, and its pixels are all zero.
  engine::Image page{64, 64, std::vector<std::uint32_t>(64 * 64)};
  const engine::Image* pages[] = {&page};
  NullCanvas canvas;
  for (const engine::SpineAnimation& animation : skeletonData->animations) {
    state.setAnimation(0, animation.name, true);
    // The same animation is queued behind its looping self, so the four 0.3 steps (1.2 in total)
    // run with both a current and a queued entry.
    state.addAnimation(0, animation.name, false, 0);
    for (int frame = 0; frame < 4; ++frame) {
      state.updateAndApply(skeleton, 0.3f);
      skeleton.draw(canvas, pages, engine::AffineTransform::translation(10, 10));
    }
  }
  return 0;
}
