#pragma once

#include <memory>
#include <string>

#include "scene/Director.h"
#include "scene/EngineContext.h"

namespace engine::bench {

// How every benchmark starts: a quiet engine context (its log goes nowhere) with the project's
// assets and a scratch writable directory of its own, removed at the end.
class BenchContext {
 public:
  // The writable directory is scratchDirectory(name).
  explicit BenchContext(const std::string& name);
  ~BenchContext();
  BenchContext(const BenchContext&) = delete;
  BenchContext& operator=(const BenchContext&) = delete;

  EngineContext& context() { return *context_; }
  Director& director() { return context_->director(); }

  // The process log (written where no engine context is current) goes nowhere, for benchmarks
  // of code that runs without one.
  static void quietProcessLog();
  // "vellamoor-bench-<name>-<process id>" in the temporary folder.
  static std::string scratchDirectory(const std::string& name);

 private:
  std::string writable_;
  std::unique_ptr<EngineContext> context_;
};

}  // namespace engine::bench
