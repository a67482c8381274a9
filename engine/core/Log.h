#pragma once

#include <functional>
#include <string>

namespace engine {

// Debug log with optional tags. Lines go to a sink (stderr by default; tests capture them).
class Log {
 public:
  using Sink = std::function<void(const std::string& tag, const std::string& line)>;

  Log();
  void setSink(Sink sink);
  void write(const std::string& tag, const std::string& line) const;

 private:
  Sink sink_;
};

// printf-style helpers writing to the current engine context's log (stderr when there is none).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The process log used by the helpers above; the engine context installs its own.
Log*& currentLog();

}  // namespace engine
