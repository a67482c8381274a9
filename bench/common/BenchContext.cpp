/*
 * Gives a benchmark its own engine context, scratch folder and silent log, and takes them down in
 * reverse order at the end.
 */
#include "BenchContext.h"

#include <unistd.h>

#include <filesystem>

#include "core/Log.h"

namespace engine::bench {
namespace {

void quiet(const std::string&, const std::string&) {}

}  // namespace

std::string BenchContext::scratchDirectory(const std::string& name) {
  // The process id keeps benchmarks run side by side out of each other's files.
  const std::string leaf = "vellamoor-bench-" + name + "-" + std::to_string(getpid());
  return (std::filesystem::temp_directory_path() / leaf).string();
}

BenchContext::BenchContext(const std::string& name) : writable_(scratchDirectory(name)) {
  std::filesystem::create_directories(writable_);
  EngineContext::Options options;
  options.assetDirectory = VELLAMOOR_ASSET_DIR;
  options.writableDirectory = writable_;
  context_ = std::make_unique<EngineContext>(std::move(options));
  context_->log().setSink(quiet);
}

BenchContext::~BenchContext() {
  // The director belongs to the context, so it is ended while the context still exists.
  context_->director().end();
  context_.reset();
  std::error_code ignored;
  // With an error code argument a failed removal is reported there and not thrown out of the
  // destructor.
  std::filesystem::remove_all(writable_, ignored);
}

void BenchContext::quietProcessLog() {
  // Static, because currentLog() keeps its address after this function returns.
  static Log silent;
  silent.setSink(quiet);
  currentLog() = &silent;
}

}  // namespace engine::bench
