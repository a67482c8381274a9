// How much faster than real time the headless runner plays the main screen without screenshots:
// the counter `realtime_x` is seconds of play per second of wall time (the target is 200).
#include <benchmark/benchmark.h>

#include "DesktopPaths.h"
#include "GameEngineDriver.h"
#include "TemporaryDirectory.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// The splash hands over after 1.5 s and the main screen's buttons settle within 3 s more.
constexpr int kFramesToTheMainScreen = 6 * 60;

// The game on the main screen, headless; with `picture` each frame is also drawn (what the window
// player does every frame).
void runMainScreen(benchmark::State& state, bool picture) {
  desktop::TemporaryDirectory data("vellamoor-bench");
  desktop::GameSettings settings;
  settings.assetDirectory = desktop::DesktopPaths::assetDirectory();
  settings.writableDirectory = data.path();
  settings.headless = true;
  settings.startHost = false;  // the main screen makes no host calls while it stands
  desktop::GameEngineDriver game(settings);
  if (!game.init(1024, 768)) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (int i = 0; i < kFramesToTheMainScreen; ++i) game.drawFrame(kFrame);
  for (auto _ : state) {
    game.drawFrame(kFrame);
    if (picture) benchmark::DoNotOptimize(game.frame().pixels.data());
  }
  state.counters["realtime_x"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
}

void BM_HeadlessMainScreen(benchmark::State& state) { runMainScreen(state, false); }
BENCHMARK(BM_HeadlessMainScreen)->Unit(benchmark::kMicrosecond);

void BM_MainScreenWithPicture(benchmark::State& state) { runMainScreen(state, true); }
BENCHMARK(BM_MainScreenWithPicture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
