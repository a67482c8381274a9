/*
 * Turns game events into text lines on a stream. The observer methods choose a kind and build the
 * detail, then add() stamps it with the clock and writes what formatLine() returns.
 */
#include "EventLog.h"

#include <cstdio>

namespace desktop {

// Only a reference to the stream is kept, so it must outlive the log.
EventLog::EventLog(std::ostream& out, Clock clock) : out_(out), clock_(std::move(clock)) {}

void EventLog::add(std::string_view kind, std::string_view detail) {
  // Calling an empty std::function throws, so a log without a clock stamps 0.000.
  out_ << formatLine(clock_ ? clock_() : 0.0, kind, detail) << '\n';
}

std::string EventLog::formatLine(double time, std::string_view kind, std::string_view detail) {
  char stamp[32];
  // Tiny negative rounding noise must not print as -0.000.
  std::snprintf(stamp, sizeof stamp, "%.3f", time < 0.0005 && time > -0.0005 ? 0.0 : time);
  std::string line = stamp;
  line += ' ';
  line += kind;
  // An empty detail leaves no trailing space.
  if (!detail.empty()) line += ' ';
  for (char c : detail) {
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else {
      line += c;
    }
  }
  return line;
}

std::string EventLog::quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Line breaks pass through here unchanged; formatLine() escapes them when the text is logged.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

void EventLog::sceneStarted(const std::string& layerClass) { add("scene", layerClass); }

void EventLog::music(const std::string& detail) { add("music", detail); }

void EventLog::effect(const std::string& detail) { add("effect", detail); }

void EventLog::hostCall(const std::string& method, const std::string& argument, bool hasArgument) {
  // The flag keeps an empty argument, logged as "", apart from a method that takes none.
  add("host", hasArgument ? method + " " + quoted(argument) : method);
}

void EventLog::analytics(const std::string& method, const std::string& argument) {
  add("analytics", method + " " + quoted(argument));
}

void EventLog::settingsWrite(const std::string& key, const std::string& valueText) {
  add("store", key + " = " + valueText);
}

void EventLog::missingAsset(const std::string& file) { add("missing", quoted(file)); }

void EventLog::logLine(const std::string& tag, const std::string& line) {
  add("log", tag.empty() ? line : "[" + tag + "] " + line);
}

}  // namespace desktop
