// The kitchen: its build with a cold and a warm texture cache (goal: 30 ms cold, 5 ms warm), and
// its heaviest frame, frying (four particle systems, the clock, the pancakes turning), frame
// step and drawing (goal: median 2 ms on one core).
#include <benchmark/benchmark.h>

#include <optional>

#include "KIDS_PANVIEW.h"
#include "ParticleNode.h"
#include "QuietContext.h"
#include "render/SceneRenderer.h"
#include "scene/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;

// The steps up to the stove switched on, as a finger plays them: down on the item, over to
// where it meets its target (none: a tap), then the seconds until the next step may be played.
struct Gesture {
  engine::Vec2 from;
  std::optional<engine::Vec2> to;
  float settle;
};
// clang-format off
const Gesture kUpToFrying[] = {
    {{133, 266}, engine::Vec2{111, 474}, 11.6f}, {{105, 537}, std::nullopt, 0.6f},
    {{112, 543}, engine::Vec2{104, 181}, 0.1f},  {{102, 286}, engine::Vec2{262, 179}, 5.05f},
    {{516, 691}, engine::Vec2{736, 486}, 4.35f}, {{409, 686}, engine::Vec2{740, 490}, 3.7f},
    {{338, 655}, engine::Vec2{741, 545}, 0.1f},  {{730, 615}, std::nullopt, 2.45f},
    {{898, 530}, engine::Vec2{790, 522}, 5.55f}, {{728, 496}, engine::Vec2{557, 459}, 6.7f},
    {{556, 432}, std::nullopt, 1.5f},  // the stove on: frying for 9 s
};
// clang-format on

// The kitchen on a quiet context.
struct KitchenBench : QuietContext {
  KitchenBench() : QuietContext("kitchen") {}

  void seconds(float s) {
    for (int i = 0; i < int(s * kFramesPerSecond + 0.5f); ++i) director().mainLoop(kFrame);
  }
  void play(const Gesture& g) {
    const engine::Vec2 end = g.to.value_or(g.from);
    director().handleTouchesBegin({0}, {director().convertToUI(g.from)});
    director().mainLoop(kFrame);
    if (g.to) director().handleTouchesMove({0}, {director().convertToUI(end)});
    director().handleTouchesEnd({0}, {director().convertToUI(end)});
    seconds(g.settle);
  }
  // A new kitchen played to 1.5 s after the stove went on; false when it does not fry.
  bool startFrying() {
    director().replaceScene(KIDS_PANVIEW::scene());
    director().mainLoop(kFrame);
    seconds(4.1f);
    for (const Gesture& g : kUpToFrying) play(g);
    engine::Scene* scene = director().getRunningScene();
    auto* kitchen = dynamic_cast<KIDS_PANVIEW*>(scene->getChildren().front().get());
    return kitchen && kitchen->fryingParticle(1)->isActive();
  }
};

void buildKitchen(benchmark::State& state, bool cold) {
  timeBuild(state, &KIDS_PANVIEW::scene, cold, "kitchen");
}

void BM_KitchenCold(benchmark::State& s) { buildKitchen(s, true); }
void BM_KitchenWarm(benchmark::State& s) { buildKitchen(s, false); }

void BM_KitchenFryingFrame(benchmark::State& state) {
  KitchenBench bench;
  engine::SceneRenderer renderer;
  bench.director().runWithScene(engine::Scene::create());
  if (!bench.startFrying()) state.SkipWithError("the kitchen did not reach frying");
  int frames = 0;
  for (auto _ : state) {
    // The pan sizzles and the clock turns from 1 s to 9 s after the stove went on.
    if (++frames > 7 * kFramesPerSecond) {
      state.PauseTiming();
      bench.startFrying();
      frames = 0;
      state.ResumeTiming();
    }
    bench.director().mainLoop(kFrame);
    renderer.render(bench.director());
    benchmark::DoNotOptimize(renderer.frame().pixels.data());
  }
}

BENCHMARK(BM_KitchenCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitchenWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitchenFryingFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
