// The party table: its build cold (a fresh engine context: no picture decoded, no skeleton file
// read) and warm (a second build in the same context), and one frame with the three friends
// animating and a serving in progress. Goals: 30 ms cold, 5 ms warm, frame median 2 ms on one
// core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "PartyBench.h"
#include "render/SceneRenderer.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

void BM_PartyTableBuildCold(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto bench = std::make_unique<PartyBench>();
    state.ResumeTiming();
    engine::RefPtr<engine::Scene> scene = KIDS_EATVIEW::scene();
    benchmark::DoNotOptimize(scene.get());
    state.PauseTiming();
    scene.reset();
    bench.reset();
    state.ResumeTiming();
  }
}

void BM_PartyTableBuildWarm(benchmark::State& state) {
  PartyBench bench;
  KIDS_EATVIEW::scene();  // decodes the pictures and reads the skeleton files once
  for (auto _ : state) {
    engine::RefPtr<engine::Scene> scene = KIDS_EATVIEW::scene();
    benchmark::DoNotOptimize(scene.get());
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}

void BM_PartyTableFrame(benchmark::State& state) {
  PartyBench bench;
  engine::SceneRenderer renderer;
  bench.director().runWithScene(engine::Scene::create());
  bench.newTable();
  int frame = 0;
  int served = 0;
  for (auto _ : state) {
    if (frame % PartyBench::kFramesPerHandful == 0 && served == KIDS_EATVIEW::kPopcornPieces) {
      state.PauseTiming();
      bench.beforeFrame(frame, served);
      state.ResumeTiming();
    } else {
      bench.beforeFrame(frame, served);
    }
    ++frame;
    bench.frames(1);
    renderer.render(bench.director());
    benchmark::DoNotOptimize(renderer.frame().pixels.data());
  }
  state.counters["handfuls"] = served;
}

BENCHMARK(BM_PartyTableBuildCold)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_PartyTableBuildWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartyTableFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
