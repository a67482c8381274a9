// The party table's benchmark frames a fixed number of times, for instruction counts that do not
// depend on timing:
//   valgrind --tool=callgrind --toggle-collect='*profiledFrames*' party_frame_profile [frames]
// Instructions per frame = the total divided by the frame count. The frames start one second
// into the servings, past the pictures' first use; a checksum of every frame drawn (set
// VELLAMOOR_PARTY_FRAMES to a number for more frames after the profiled ones, uncollected) shows
// whether what is drawn changed.
#include <cstdio>
#include <cstdlib>

#include "PartyBench.h"
#include "render/SceneRenderer.h"

namespace {

constexpr int kWarmFrames = 60;

// Not inlined, so that callgrind can collect it alone.
__attribute__((noinline)) void profiledFrames(PartyBench& bench, engine::SceneRenderer& renderer,
                                              int first, int count, int& served) {
  for (int frame = first; frame < first + count; ++frame) {
    bench.beforeFrame(frame, served);
    bench.frames(1);
    renderer.render(bench.director());
  }
}

// FNV-1a over the frame's pixels, folded into `sum`.
void addFrame(std::uint64_t& sum, const engine::SceneRenderer& renderer) {
  for (std::uint32_t p : renderer.frame().pixels) sum = (sum ^ p) * 1099511628211ull;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 60;
  PartyBench bench;
  engine::SceneRenderer renderer;
  bench.director().runWithScene(engine::Scene::create());
  bench.newTable();
  int served = 0;
  std::uint64_t sum = 14695981039346656037ull;
  for (int frame = 0; frame < kWarmFrames; ++frame) {
    bench.beforeFrame(frame, served);
    bench.frames(1);
    renderer.render(bench.director());
    addFrame(sum, renderer);
  }
  profiledFrames(bench, renderer, kWarmFrames, frames, served);
  addFrame(sum, renderer);
  const char* more = std::getenv("VELLAMOOR_PARTY_FRAMES");
  const int extra = more ? std::atoi(more) : 0;
  for (int frame = kWarmFrames + frames; frame < kWarmFrames + frames + extra; ++frame) {
    bench.beforeFrame(frame, served);
    bench.frames(1);
    renderer.render(bench.director());
    addFrame(sum, renderer);
  }
  std::printf("frames %d handfuls %d checksum %016llx\n", frames, served,
              static_cast<unsigned long long>(sum));
  return 0;
}
