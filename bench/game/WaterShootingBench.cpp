// One frame of the water shooting game in mid-game: the frame step (actions, updates, timed
// callbacks) and drawing into the software renderer. Goal: median 2 ms on one core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameState.h"
#include "Phase1_WaterShooting.h"
#include "render/SceneRenderer.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;

// A quiet engine context with a scratch writable directory.
struct WaterBench {
  std::string writable;
  std::unique_ptr<engine::EngineContext> context;
  int framesSinceStart = 0;

  WaterBench() {
    writable = (std::filesystem::temp_directory_path() / "vellamoor-bench-water").string();
    std::filesystem::create_directories(writable);
    engine::EngineContext::Options options;
    options.assetDirectory = VELLAMOOR_ASSET_DIR;
    options.writableDirectory = writable;
    context = std::make_unique<engine::EngineContext>(std::move(options));
    context->log().setSink([](const std::string&, const std::string&) {});
    resetGameState();
  }
  ~WaterBench() {
    context->director().end();
    context.reset();
    std::filesystem::remove_all(writable);
  }

  engine::Director& director() { return context->director(); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) director().mainLoop(kFrame);
    framesSinceStart += count;
  }

  // A new game, started by the back key, 8 s in: three rows of candies on the move.
  void newGame() {
    director().replaceScene(Phase1_WaterShooting::scene());
    director().mainLoop(kFrame);
    frames(kFramesPerSecond);
    director().handleBackKey();
    framesSinceStart = 0;
    frames(8 * kFramesPerSecond);
  }

  // A shot into the open now and then keeps the spray animation in the frame.
  void shootNowAndThen() {
    if (framesSinceStart % 30 != 0) return;
    director().handleTouchesBegin({0}, {director().convertToUI({700, 300})});
    director().handleTouchesEnd({0}, {director().convertToUI({700, 300})});
  }
};

void BM_WaterShootingFrame(benchmark::State& state) {
  WaterBench bench;
  engine::SceneRenderer renderer;
  bench.director().runWithScene(engine::Scene::create());
  bench.newGame();
  for (auto _ : state) {
    // The game ends 22 s after the start: play the stretch from 8 s to 20 s again and again.
    if (bench.framesSinceStart >= 20 * kFramesPerSecond) {
      state.PauseTiming();
      bench.newGame();
      state.ResumeTiming();
    }
    bench.shootNowAndThen();
    bench.frames(1);
    renderer.render(bench.director());
    benchmark::DoNotOptimize(renderer.frame().pixels.data());
  }
}

BENCHMARK(BM_WaterShootingFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
