/*
 * Points the current log at its own sink for one scope; nested captures must end in reverse order
 * of creation.
 */
#include "LogCapture.h"

namespace engine::testing {

LogCapture::LogCapture() : previous_(currentLog()) {
  log_.setSink([this](const std::string& tag, const std::string& line) {
    lines_.push_back(line);
    taggedLines_.push_back(tag.empty() ? line : tag + ": " + line);
  });
  currentLog() = &log_;
}

LogCapture::~LogCapture() { currentLog() = previous_; }

}  // namespace engine::testing
