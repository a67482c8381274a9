// How long each navigation screen takes to build: cold (every picture decoded from its file) and
// warm (the texture cache already holds them). Goal: 30 ms cold, 5 ms warm.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchContext.h"
#include "GameState.h"
#include "LanguageSelection.h"
#include "SplashScreen.h"
#include "levelscreen.h"
#include "mainscreen.h"
#include "platform/TextureCache.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Scene.h"

namespace {

using SceneFactory = engine::RefPtr<engine::Node> (*)();

// Each wrapper converts its screen's own pointer type to a node pointer, so that one plain
// function pointer type fits all four and buildScreen need not be a template.
engine::RefPtr<engine::Node> splash() { return SplashScreen::scene(); }
engine::RefPtr<engine::Node> mainScreen() { return mainscreen::scene(); }
engine::RefPtr<engine::Node> levelScreen() { return levelscreen::scene(); }
engine::RefPtr<engine::Node> popup() { return LanguageSelection::create(); }

// Only the factory call and the loop's own overhead are timed; emptying the cache and dropping the
// screen happen while the clock is paused.
void buildScreen(benchmark::State& state, SceneFactory factory, bool cold) {
  engine::bench::BenchContext bench("game");
  resetGameState();
  engine::TextureCache& textures = bench.context().textureCache();
  // The returned screen is dropped at once; the warm runs rely on the textures staying in the
  // cache after it.
  if (!cold) factory();  // fills the cache
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      textures.removeAllTextures();
      state.ResumeTiming();
    }
    engine::RefPtr<engine::Node> screen = factory();
    benchmark::DoNotOptimize(screen.get());
    state.PauseTiming();
    // Dropped by hand because the end of the loop body would otherwise destroy the screen with the
    // clock running. It also means no screen of the previous pass is alive when a cold pass
    // empties the cache.
    screen.reset();
    state.ResumeTiming();
  }
  // The game state outlives the context, so it is put back for the next benchmark in the process.
  resetGameState();
}

void BM_SplashCold(benchmark::State& s) { buildScreen(s, splash, true); }
void BM_SplashWarm(benchmark::State& s) { buildScreen(s, splash, false); }
void BM_MainScreenCold(benchmark::State& s) { buildScreen(s, mainScreen, true); }
void BM_MainScreenWarm(benchmark::State& s) { buildScreen(s, mainScreen, false); }
void BM_LanguagePopupCold(benchmark::State& s) { buildScreen(s, popup, true); }
void BM_LanguagePopupWarm(benchmark::State& s) { buildScreen(s, popup, false); }
void BM_LevelScreenCold(benchmark::State& s) { buildScreen(s, levelScreen, true); }
void BM_LevelScreenWarm(benchmark::State& s) { buildScreen(s, levelScreen, false); }

BENCHMARK(BM_SplashCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplashWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainScreenCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainScreenWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguagePopupCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguagePopupWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelScreenCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelScreenWarm)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so an executable may hold this line once; benchmarks in other sources linked with
// it register themselves and run from here.
BENCHMARK_MAIN();
