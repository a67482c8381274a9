/*
 * Swaps a private log into engine::currentLog() and puts the previous one back on destruction, so
 * nested instances must end in reverse order of creation.
 */
#pragma once

#include <string>
#include <vector>

#include "core/Log.h"

// Collects the lines written through engine::log while it lives.
class CapturedLog {
 public:
  CapturedLog() : previous_(engine::currentLog()) {
    log_.setSink([this](const std::string&, const std::string& line) { lines.push_back(line); });
    engine::currentLog() = &log_;
  }
  ~CapturedLog() { engine::currentLog() = previous_; }
  // The sink captures this, so the object must stay in place.
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  std::vector<std::string> lines;

 private:
  engine::Log log_;
  engine::Log* previous_;
};
