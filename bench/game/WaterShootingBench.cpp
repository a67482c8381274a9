// One frame of the water shooting game in mid-game: the frame step (actions, updates, timed
// callbacks) and drawing into the software renderer. Goal: median 2 ms on one core.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchContext.h"
#include "GameState.h"
#include "Phase1_WaterShooting.h"
#include "render/SceneRenderer.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;

// The game on a quiet engine context.
struct WaterBench {
  engine::bench::BenchContext bench{"water"};
  int framesSinceStart = 0;

  WaterBench() { resetGameState(); }

  engine::Director& director() { return bench.director(); }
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

  // Now and then a shot at a candy in the open (a hit with its burst), else into the open.
  void shootNowAndThen() {
    if (framesSinceStart % 30 != 0) return;
    engine::Vec2 target{700, 300};
    if (auto* game = runningGame()) {
      for (int i = 0; i < Phase1_WaterShooting::kCandyCount; ++i) {
        const engine::Sprite* candy = game->getCandy(i);
        const float x = candy->getPositionX();
        if (candy->getOpacity() == 255 && x > 200 && x < 800) target = candy->getPosition();
      }
    }
    director().handleTouchesBegin({0}, {director().convertToUI(target)});
    director().handleTouchesEnd({0}, {director().convertToUI(target)});
  }

  Phase1_WaterShooting* runningGame() {
    engine::Scene* scene = director().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<Phase1_WaterShooting*>(scene->getChildren().front().get());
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
