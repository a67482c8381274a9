#pragma once

#include <string>
#include <vector>

#include "core/Log.h"

namespace engine::testing {

// Collects the lines written through engine::log while it lives; the log in use before comes back
// when it ends.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The lines without their tags, in order.
  const std::vector<std::string>& lines() const { return lines_; }
  // "tag: line" for tagged lines, the line alone otherwise.
  const std::vector<std::string>& taggedLines() const { return taggedLines_; }

 private:
  Log log_;
  Log* previous_;
  std::vector<std::string> lines_;
  std::vector<std::string> taggedLines_;
};

}  // namespace engine::testing
