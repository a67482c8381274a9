/*
 * Formats printf-style messages and hands each finished line to the installed log's sink, or
 * straight to stderr when no log is installed. The two variadic helpers differ only in the tag
 * they pass on.
 */
#include "core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {

namespace {

void stderrSink(const std::string& tag, const std::string& line) {
  if (tag.empty()) {
    std::fprintf(stderr, "%s\n", line.c_str());
  } else {
    std::fprintf(stderr, "[%s] %s\n", tag.c_str(), line.c_str());
  }
}

std::string formatV(const char* format, va_list args) {
  // The measuring pass uses up a va_list, so it runs on a copy and leaves args intact for the
  // second pass.
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // Covers a formatting error as well as an empty result; the caller then writes an empty line.
  if (n <= 0) return {};
  // One extra char for the terminator that vsnprintf writes and the returned string leaves out.
  std::vector<char> buf(static_cast<std::size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), format, args);
  return std::string(buf.data(), static_cast<std::size_t>(n));
}

void writeTo(const char* tag, const char* format, va_list args) {
  const std::string line = formatV(format, args);
  if (Log* log = currentLog()) {
    log->write(tag, line);
  } else {
    stderrSink(tag, line);
  }
}

}  // namespace

Log::Log() : sink_(stderrSink) {}

// An empty sink restores stderr, so write() can call sink_ without a test.
void Log::setSink(Sink sink) { sink_ = sink ? std::move(sink) : Sink(stderrSink); }

void Log::write(const std::string& tag, const std::string& line) const { sink_(tag, line); }

// Returned by reference so that the owner can assign it. The pointer is not owned here: it must be
// reset before the log it points to is destroyed.
Log*& currentLog() {
  static Log* log = nullptr;
  return log;
}

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeTo("", format, args);
  va_end(args);
}

void logTagged(const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeTo(tag, format, args);
  va_end(args);
}

}  // namespace engine
