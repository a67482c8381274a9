// The party table's benchmark frames a fixed number of times, for instruction counts that do not
// depend on timing:
//   valgrind --tool=callgrind --toggle-collect='*profiledFrames*' party_frame_profile [frames]
// Instructions per frame = the total divided by the frame count. The frames start one second
// into the servings, past the pictures' first use; a checksum of the last frame shows whether
// what is drawn changed.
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

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 60;
  PartyBench bench;
  engine::SceneRenderer renderer;
  bench.director().runWithScene(engine::Scene::create());
  bench.newTable();
  int served = 0;
  for (int frame = 0; frame < kWarmFrames; ++frame) {
    bench.beforeFrame(frame, served);
    bench.frames(1);
    renderer.render(bench.director());
  }
  profiledFrames(bench, renderer, kWarmFrames, frames, served);
  std::uint64_t sum = 0;
  for (std::uint32_t p : renderer.frame().pixels) sum = sum * 1000003u + p;
  std::printf("frames %d handfuls %d checksum %016llx\n", frames, served,
              static_cast<unsigned long long>(sum));
  return 0;
}
