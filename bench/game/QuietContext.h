#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "BenchContext.h"
#include "GameState.h"
#include "platform/TextureCache.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"

// The benchmarks' quiet engine context (bench/common) with a fresh game state.
struct QuietContext {
  engine::bench::BenchContext bench;
  engine::EngineContext* context;

  explicit QuietContext(const std::string& name) : bench(name), context(&bench.context()) {
    resetGameState();
  }
  ~QuietContext() { context->director().end(); }
  QuietContext(const QuietContext&) = delete;
  QuietContext& operator=(const QuietContext&) = delete;

  engine::Director& director() { return context->director(); }
};

// Times building a screen with `factory`: cold (every picture decoded from its file, the
// texture cache emptied before each build) or warm (the cache already holds them).
template <class Factory>
void timeBuild(benchmark::State& state, Factory factory, bool cold, const std::string& name) {
  QuietContext bench(name);
  engine::TextureCache& textures = bench.context->textureCache();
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
    state.ResumeTiming();
  }
  resetGameState();
}
