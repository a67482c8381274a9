#include "BenchContext.h"

#include <filesystem>

#include "core/Log.h"

namespace engine::bench {
namespace {

void quiet(const std::string&, const std::string&) {}

}  // namespace

BenchContext::BenchContext(const std::string& name)
    : writable_((std::filesystem::temp_directory_path() / ("vellamoor-bench-" + name)).string()) {
  std::filesystem::create_directories(writable_);
  EngineContext::Options options;
  options.assetDirectory = VELLAMOOR_ASSET_DIR;
  options.writableDirectory = writable_;
  context_ = std::make_unique<EngineContext>(std::move(options));
  context_->log().setSink(quiet);
}

BenchContext::~BenchContext() {
  context_->director().end();
  context_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(writable_, ignored);
}

void BenchContext::quietProcessLog() {
  static Log silent;
  silent.setSink(quiet);
  currentLog() = &silent;
}

}  // namespace engine::bench
