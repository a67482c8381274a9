// The party table: its build cold (a fresh engine context: no picture decoded, no skeleton file
// read) and warm (a second build in the same context), and one frame with the three friends
// animating and a serving in progress. Goals: 30 ms cold, 5 ms warm, frame median 2 ms on one
// core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameState.h"
#include "KIDS_EATVIEW.h"
#include "QuietContext.h"
#include "render/SceneRenderer.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerHandful = 60;  // the serving, its reaction and the quiet praise's 0.3 s

// The party table on a quiet engine context.
struct PartyBench : QuietContext {
  PartyBench() : QuietContext("party") {}

  void frames(int count) {
    for (int i = 0; i < count; ++i) director().mainLoop(kFrame);
  }

  KIDS_EATVIEW* table() {
    engine::Scene* scene = director().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<KIDS_EATVIEW*>(scene->getChildren().front().get());
  }

  // A new table past its opening lock.
  void newTable() {
    director().replaceScene(KIDS_EATVIEW::scene());
    frames(8 * 60);
  }

  // A handful of popcorn to the next friend: picked up, carried to her mouth (the serving) and
  // let go. The praise is a quiet one, so touches come back soon.
  void serveHandful(int served) {
    static constexpr engine::Vec2 kMouths[3] = {{281, 523}, {544, 523}, {755, 527}};
    const engine::Vec2 mouth = kMouths[served % 3] + engine::Vec2(2.5f, 2.5f - 75.0f);
    context->random().feed({5});
    director().handleTouchesBegin({0}, {director().convertToUI({710, 333})});
    director().handleTouchesMove({0}, {director().convertToUI(mouth)});
    director().handleTouchesEnd({0}, {director().convertToUI(mouth)});
  }
};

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
    if (frame % kFramesPerHandful == 0) {
      if (served == KIDS_EATVIEW::kPopcornPieces) {
        state.PauseTiming();
        bench.newTable();
        served = 0;
        state.ResumeTiming();
      }
      bench.serveHandful(served++);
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
