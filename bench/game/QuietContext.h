#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameState.h"
#include "platform/TextureCache.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"

// A quiet engine context for a benchmark: the game's assets, a scratch writable directory named
// after the benchmark, no log output, a fresh game state.
struct QuietContext {
  std::string writable;
  std::unique_ptr<engine::EngineContext> context;

  explicit QuietContext(const std::string& name) {
    writable = (std::filesystem::temp_directory_path() / ("vellamoor-bench-" + name)).string();
    std::filesystem::create_directories(writable);
    engine::EngineContext::Options options;
    options.assetDirectory = VELLAMOOR_ASSET_DIR;
    options.writableDirectory = writable;
    context = std::make_unique<engine::EngineContext>(std::move(options));
    context->log().setSink([](const std::string&, const std::string&) {});
    resetGameState();
  }
  ~QuietContext() {
    context->director().end();
    context.reset();
    std::filesystem::remove_all(writable);
  }
  QuietContext(const QuietContext&) = delete;
  QuietContext& operator=(const QuietContext&) = delete;

  engine::Director& director() { return context->director(); }
};

// Times building a screen with `factory` in a context set up by the caller: cold (every picture
// decoded from its file, the texture cache emptied before each build) or warm (the cache already
// holds them). `tidy` runs untimed after each build is dropped.
template <class Factory, class Tidy = void (*)()>
void timeBuilds(
    benchmark::State& state, engine::TextureCache& textures, Factory factory, bool cold,
    Tidy tidy = [] {}) {
  if (!cold) factory();  // fills the cache
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      textures.removeAllTextures();
      state.ResumeTiming();
    }
    auto screen = factory();
    benchmark::DoNotOptimize(screen.get());
    state.PauseTiming();
    screen.reset();
    tidy();
    state.ResumeTiming();
  }
}

// The same in a quiet context named after the benchmark.
template <class Factory>
void timeBuild(benchmark::State& state, Factory factory, bool cold, const std::string& name) {
  QuietContext bench(name);
  timeBuilds(state, bench.context->textureCache(), factory, cold);
  resetGameState();
}
