// One main-loop step of a busy scene: 500 nodes running 1,000 actions between them and 50
// scheduled callbacks.
#include <benchmark/benchmark.h>

#include "BenchContext.h"
#include "actions/MoveBy.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"

namespace {

using namespace engine;

class Ticker : public Node {
 public:
  static RefPtr<Ticker> create() { return RefPtr<Ticker>(new Ticker()); }
  void tick() { ++ticks; }
  int ticks = 0;
};

// A canvas that only counts, so that drawing measures the traversal alone.
class CountingCanvas : public Canvas {
 public:
  Size size() const override { return {1024, 768}; }
  void drawImage(const Image&, const Rect&, const AffineTransform&, Color4B, BlendFunc) override {
    ++calls;
  }
  void fillRect(const Size&, const AffineTransform&, Color4B, BlendFunc) override { ++calls; }
  void pushClip(const std::vector<Vec2>&) override {}
  void popClip() override {}
  void setAlphaOnly(bool) override {}
  long calls = 0;
};

// The scene that both benchmarks share, ready for timing once constructed. The members at the
// bottom are initialized before the constructor body runs, in the order of their declaration, so
// `bench` must stay above `context`, which refers into it.
struct BusyScene {
  BusyScene() {
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Layer> layer = Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < 500; ++i) {
      RefPtr<Ticker> node = Ticker::create();
      // The nodes form a grid of 32 columns: node 33 is in column 1 of row 1, at (32, 48).
      node->setPosition(float(i % 32) * 32.0f, float(i / 32) * 48.0f);
      layer->addChild(node, i % 7);
      node->runAction(RepeatForever::create(
          Sequence::create(MoveBy::create(0.5f, {5, 0}), MoveBy::create(0.5f, {-5, 0}))));
      // A full turn takes 1 to 5 s depending on the node, so the rotations do not all start over
      // in the same frame.
      node->runAction(RepeatForever::create(RotateBy::create(1.0f + float(i % 5), 360)));
      // Every tenth of the 500 nodes makes 50 callbacks, with intervals of 0, 0.1 or 0.2 s; node
      // 10 gets 0.1 s.
      if (i % 10 == 0) node->schedule(&Ticker::tick, float(i % 3) * 0.1f);
    }
    context.director().runWithScene(scene.get());
    // Plays one second, 60 steps of 1/60 s, so that the first frames stay out of the measurement.
    for (int i = 0; i < 60; ++i) context.director().mainLoop(1.0f / 60.0f);
  }
  bench::BenchContext bench{"engine"};
  EngineContext& context = bench.context();
};

void BM_MainLoopStep(benchmark::State& state) {
  BusyScene busy;
  for (auto _ : state) busy.context.director().mainLoop(1.0f / 60.0f);
  // A fixed number, 500 nodes × 2 repeating actions; it must follow any change in BusyScene.
  state.counters["actions"] = 1000;
  state.counters["callbacks"] = double(busy.context.scheduler().callbackCount());
}
BENCHMARK(BM_MainLoopStep)->Unit(benchmark::kMicrosecond);

void BM_DrawSceneTraversal(benchmark::State& state) {
  BusyScene busy;
  CountingCanvas canvas;
  for (auto _ : state) busy.context.director().drawScene(canvas);
  benchmark::DoNotOptimize(canvas.calls);
}
BENCHMARK(BM_DrawSceneTraversal)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
