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
