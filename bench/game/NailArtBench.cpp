// Nail art: how long the two screens take to build, cold (every picture, the five saved nail
// pictures included, decoded from its file, as after a launch) and warm (the texture cache holds
// them); a frame of the decoration screen while the finger paints; saving the picture of the
// screen for one finger and for all five. Goals: 30 ms cold, 5 ms warm, 2 ms a painting frame,
// 60 ms a save.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchContext.h"
#include "GameState.h"
#include "NailArtView.h"
#include "NailArtView_Fingar.h"
#include "NailPhotos.h"
#include "QuietContext.h"
#include "platform/PngEncoder.h"
#include "platform/TextureCache.h"
#include "render/RenderTexture.h"
#include "render/SceneRenderer.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::array kAllFingers{1, 2, 3, 4, 5};

// A quiet engine context with a scratch writable directory.
struct NailBench {
  std::string writable;
  std::unique_ptr<engine::EngineContext> context;

  NailBench() {
    writable = engine::bench::BenchContext::scratchDirectory("nails");
    std::filesystem::remove_all(writable);
    std::filesystem::create_directories(writable);
    engine::EngineContext::Options options;
    options.assetDirectory = VELLAMOOR_ASSET_DIR;
    options.writableDirectory = writable;
    context = std::make_unique<engine::EngineContext>(std::move(options));
    context->log().setSink([](const std::string&, const std::string&) {});
    context->director().setFrameSize({1024, 768});
    context->director().setDesignResolutionSize(1024, 768,
                                                engine::Director::ResolutionPolicy::ExactFit);
    resetGameState();
    whichNail = 2;
  }
  ~NailBench() {
    context->director().end();
    context.reset();
    std::filesystem::remove_all(writable);
    resetGameState();
  }

  engine::Director& director() { return context->director(); }

  // The decoration screen running, its polish painted across the nail.
  NailArtView_Fingar* decorate() {
    auto scene = NailArtView_Fingar::scene();
    if (!director().getRunningScene()) {
      director().runWithScene(scene.get());
    } else {
      director().replaceScene(scene.get());
    }
    director().mainLoop(kFrame);
    auto* screen = dynamic_cast<NailArtView_Fingar*>(scene->getChildren().front().get());
    paintAcross(screen);
    return screen;
  }

  void paintAcross(NailArtView_Fingar*) {
    director().handleTouchesBegin({0}, {director().convertToUI({240, 467})});
    for (int i = 1; i <= 10; ++i) {
      director().handleTouchesMove({0}, {director().convertToUI({240.0f + 17.0f * i, 467})});
      director().mainLoop(kFrame);
    }
    director().handleTouchesEnd({0}, {director().convertToUI({410, 467})});
  }

  // Five different saved pictures, as five single applies leave them.
  void saveFivePictures() {
    for (int finger : kAllFingers) {
      NailArtView_Fingar* screen = decorate();
      auto target = engine::RenderTexture::create(1024, 768);
      target->begin();
      target->visitNode(screen);
      target->end();
      const std::array one{finger};
      NailPhotos::save(target->getImage(), one);
    }
  }
};

// range(0): whether the five saved pictures are there.
template <class Factory>
void buildScreen(benchmark::State& state, Factory factory, bool cold) {
  NailBench bench;
  if (state.range(0) == 1) bench.saveFivePictures();
  engine::TextureCache& textures = bench.context->textureCache();
  textures.removeAllTextures();
  timeBuilds(state, textures, factory, cold);
}

// The five saved pictures read from their files alone, down to the nail as the first screen
// reads them (the part of a cold first screen that grows with the pictures).
void BM_NailPicturesLoad(benchmark::State& state) {
  NailBench bench;
  bench.saveFivePictures();
  engine::TextureCache& textures = bench.context->textureCache();
  for (auto _ : state) {
    state.PauseTiming();
    textures.removeAllTextures();
    state.ResumeTiming();
    for (int finger : kAllFingers) {
      benchmark::DoNotOptimize(NailPhotos::loadPart(finger, {{228, 342}, {180, 250}}).texture);
    }
  }
}

engine::RefPtr<NailArtView> firstScreen() { return NailArtView::create(); }
engine::RefPtr<NailArtView_Fingar> decorationScreen() { return NailArtView_Fingar::create(); }

void BM_NailArtViewCold(benchmark::State& s) { buildScreen(s, firstScreen, true); }
void BM_NailArtViewWarm(benchmark::State& s) { buildScreen(s, firstScreen, false); }
void BM_NailDecorationCold(benchmark::State& s) { buildScreen(s, decorationScreen, true); }
void BM_NailDecorationWarm(benchmark::State& s) { buildScreen(s, decorationScreen, false); }

// The finger goes to and fro over the nail, painting every frame; the frame step and drawing.
void BM_NailPaintingFrame(benchmark::State& state) {
  NailBench bench;
  bench.decorate();
  engine::SceneRenderer renderer;
  engine::Director& director = bench.director();
  director.handleTouchesBegin({0}, {director.convertToUI({240, 467})});
  int step = 0;
  for (auto _ : state) {
    const float x = 240.0f + float(std::abs((step++ % 20) - 10)) * 17.0f;
    director.handleTouchesMove({0}, {director.convertToUI({x, 467.0f + float(step % 7)})});
    director.mainLoop(kFrame);
    renderer.render(director);
    benchmark::DoNotOptimize(renderer.frame().pixels.data());
  }
  director.handleTouchesEnd({0}, {director.convertToUI({240, 467})});
}

// What the finish button does before the scene changes: the layer drawn into a screen-sized
// target and saved for one finger (0) or all five (1).
void BM_NailSave(benchmark::State& state) {
  NailBench bench;
  NailArtView_Fingar* screen = bench.decorate();
  const bool all = state.range(0) == 1;
  const std::array one{2};
  for (auto _ : state) {
    auto target = engine::RenderTexture::create(1024, 768);
    target->begin();
    target->visitNode(screen);
    target->end();
    if (all) {
      NailPhotos::save(target->getImage(), kAllFingers);
    } else {
      NailPhotos::save(target->getImage(), one);
    }
  }
}

// The encoder alone on the decoration screen's picture: zlib level (range 0) and adaptive row
// filters (range 1), with the size of the file.
void BM_NailPictureEncode(benchmark::State& state) {
  NailBench bench;
  NailArtView_Fingar* screen = bench.decorate();
  auto target = engine::RenderTexture::create(1024, 768);
  target->begin();
  target->visitNode(screen);
  target->end();
  const engine::PngEncoder::Settings settings{int(state.range(0)), state.range(1) == 1};
  std::vector<std::uint8_t> bytes;
  std::string reason;
  for (auto _ : state) {
    engine::PngEncoder::encode(target->getImage(), bytes, reason, settings);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["png_bytes"] = double(bytes.size());
}

BENCHMARK(BM_NailPicturesLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NailArtViewCold)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NailArtViewWarm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NailDecorationCold)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NailDecorationWarm)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NailPaintingFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_NailSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NailPictureEncode)
    ->Args({1, 0})
    ->Args({3, 0})
    ->Args({6, 0})
    ->Args({1, 1})
    ->Args({6, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
