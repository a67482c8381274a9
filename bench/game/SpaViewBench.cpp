// The spa: how long its scene takes to build (cold: every picture decoded; warm: the texture
// cache holds them; goals 30 ms and 5 ms), and one frame (update and drawing) at its heaviest
// moments, painting gel and showering (goal: median 2 ms on one core). The layer is squeezed as
// on a 1024 × 768 device (ScaleingRatio 0.85).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "GameState.h"
#include "Phase2_SpaView.h"
#include "QuietContext.h"
#include "platform/TextureCache.h"
#include "render/SceneRenderer.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

using Spa = Phase2_SpaView;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSteadyAfter = 90;  // frames of rubbing before the timed ones

// The spa on a quiet engine context, squeezed as on a phone.
struct SpaBench : QuietContext {
  SpaBench() : QuietContext("spa") { ScaleingRatio = 0.85f; }

  void frames(int count) {
    for (int i = 0; i < count; ++i) director().mainLoop(kFrame);
  }
  Spa* spa() {
    engine::Scene* scene = director().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<Spa*>(scene->getChildren().front().get());
  }
  engine::Vec2 view(engine::Vec2 layerPoint) {
    return director().convertToUI(spa()->convertToWorldSpace(layerPoint));
  }
  void down(engine::Vec2 layerPoint) { director().handleTouchesBegin({0}, {view(layerPoint)}); }
  void move(engine::Vec2 layerPoint) { director().handleTouchesMove({0}, {view(layerPoint)}); }
  void holdItem(Spa::Item item) {
    const engine::Sprite* sprite = spa()->getItem(item);
    const engine::Vec2 world = sprite->getParent()->convertToWorldSpace(sprite->getPosition());
    director().handleTouchesBegin({0}, {director().convertToUI(world)});
  }

  // The spa built and its tool strip in place, on `page`.
  void openSpa(int page) {
    director().runWithScene(engine::Scene::create());
    director().replaceScene(Spa::scene());
    frames(100);
    for (int p = 1; p < page; ++p) {
      down({980, 300});
      director().handleTouchesEnd({0}, {view({980, 300})});
      frames(30);
    }
  }
};

// The finger circles over the face, about 10 design units a frame.
engine::Vec2 circlePoint(int frame) {
  const float angle = float(frame) * 0.1f;
  return {520.0f + 100.0f * std::cos(angle), 420.0f + 100.0f * std::sin(angle)};
}

void buildSpa(benchmark::State& state, bool cold) {
  SpaBench bench;
  timeBuilds(state, bench.context->textureCache(), &Spa::scene, cold, resetOutfitState);
}

void BM_SpaViewCold(benchmark::State& s) { buildSpa(s, true); }
void BM_SpaViewWarm(benchmark::State& s) { buildSpa(s, false); }

// The move, the frame step and the picture.
void rubFrame(SpaBench& bench, engine::SceneRenderer& renderer, int frame) {
  bench.move(circlePoint(frame));
  bench.frames(1);
  renderer.render(bench.director());
  benchmark::DoNotOptimize(renderer.frame().pixels.data());
}
// The same, timed (not inlined: callgrind counts it per call).
[[gnu::noinline]] void rubOnce(SpaBench& bench, engine::SceneRenderer& renderer, int frame) {
  rubFrame(bench, renderer, frame);
}

// One frame while a tool rubs the face: the move (painting into the gel canvas, showing drops,
// washing), the frame step and the picture.
void rubbingFrame(benchmark::State& state, int page, Spa::Item tool) {
  SpaBench bench;
  engine::SceneRenderer renderer;
  bench.openSpa(page);
  bench.holdItem(tool);
  // Timed in the steady state: the spray in full flow, the kept pictures built.
  int frame = 0;
  for (; frame < kSteadyAfter; ++frame) rubFrame(bench, renderer, frame);
  for (auto _ : state) rubOnce(bench, renderer, frame++);
}

void BM_SpaGelPaintingFrame(benchmark::State& s) { rubbingFrame(s, 2, Spa::GelApplier); }
void BM_SpaShowerFrame(benchmark::State& s) { rubbingFrame(s, 1, Spa::Shower1); }

BENCHMARK(BM_SpaViewCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpaViewWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpaGelPaintingFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SpaShowerFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
