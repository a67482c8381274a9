// Makeup and dress-up: the scene build, cold (every picture decoded) and warm (the texture cache
// holds them), goal 30 ms and 5 ms; and one frame (step and drawing) while a category's items
// rise in and the bursts of items put on play, goal median 2 ms on one core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameState.h"
#include "MakeUp_view.h"
#include "QuietContext.h"
#include "dressup_view.h"
#include "platform/TextureCache.h"
#include "render/SceneRenderer.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Makeup and dress-up on a quiet engine context, the layer squeezed as on a phone.
struct CharacterBench : QuietContext {
  CharacterBench() : QuietContext("character") { ScaleingRatio = 0.85f; }
  ~CharacterBench() { resetGameState(); }

  void frames(int count) {
    for (int i = 0; i < count; ++i) director().mainLoop(kFrame);
  }
  // A tap at the centre of a node, wherever its parents and the squeeze show it.
  void tap(const engine::Node* node) {
    const engine::Rect box = node->boundingBox();
    const engine::Vec2 at = node->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    director().handleTouchesBegin({0}, {director().convertToUI(at)});
    director().handleTouchesEnd({0}, {director().convertToUI(at)});
  }
  template <class L>
  L* running() {
    engine::Scene* scene = director().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<L*>(scene->getChildren().front().get());
  }
};

template <class L>
void buildScreen(benchmark::State& state, bool cold) {
  CharacterBench bench;
  timeBuilds(state, bench.context->textureCache(), &L::scene, cold);
}

void BM_MakeUpCold(benchmark::State& s) { buildScreen<MakeUp_view>(s, true); }
void BM_MakeUpWarm(benchmark::State& s) { buildScreen<MakeUp_view>(s, false); }

// Every 45 frames a category opens (its items rise for 1.5 s) and 30 frames later an item of it
// is put on (bursts, sparkle, praise), the hair and lens pictures taking turns.
void BM_MakeUpFrame(benchmark::State& state) {
  CharacterBench bench;
  engine::SceneRenderer renderer;
  bench.director().runWithScene(MakeUp_view::scene());
  bench.frames(60);
  MakeUp_view* view = bench.running<MakeUp_view>();
  int frame = 0;
  int turn = 0;
  for (auto _ : state) {
    if (frame % 45 == 0) {
      bench.tap(view->getThumb(1 + turn % 2));
    } else if (frame % 45 == 30) {
      const auto category = turn % 2 ? MakeUp_view::Lenses : MakeUp_view::Hair;
      bench.tap(view->getItem(category, turn % 2 ? 7 + turn / 2 % 4 : 1 + turn / 2 % 4));
      ++turn;
    }
    ++frame;
    bench.frames(1);
    renderer.render(bench.director());
    benchmark::DoNotOptimize(renderer.frame().pixels.data());
  }
}

void BM_DressUpCold(benchmark::State& s) { buildScreen<dressup_view>(s, true); }
void BM_DressUpWarm(benchmark::State& s) { buildScreen<dressup_view>(s, false); }

// The same rhythm on dress-up: the dress and bag buttons take turns, then one of their items.
void BM_DressUpFrame(benchmark::State& state) {
  CharacterBench bench;
  engine::SceneRenderer renderer;
  bench.director().runWithScene(dressup_view::scene());
  bench.frames(60);
  dressup_view* view = bench.running<dressup_view>();
  int frame = 0;
  int turn = 0;
  for (auto _ : state) {
    const auto category = turn % 2 ? dressup_view::Bag : dressup_view::Dress;
    if (frame % 45 == 0) {
      bench.tap(view->getButton(category + 1));
    } else if (frame % 45 == 30) {
      bench.tap(view->getItem(category, 7 + turn / 2 % 3));
      ++turn;
    }
    ++frame;
    bench.frames(1);
    renderer.render(bench.director());
    benchmark::DoNotOptimize(renderer.frame().pixels.data());
  }
}

BENCHMARK(BM_MakeUpCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeUpWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeUpFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_DressUpCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DressUpWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DressUpFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
