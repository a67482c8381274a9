#include "HeadlessMain.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "HeadlessRunner.h"
#include "Script.h"

namespace desktop {

namespace {

constexpr int kScriptError = 2;
constexpr int kGameError = 1;
// A play script is a few hundred lines; anything this large is not one.
constexpr std::uintmax_t kMaxScriptBytes = 4 << 20;

bool readFile(const std::string& path, std::string& text, std::string& reason) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    reason = ec.message();
    return false;
  }
  if (size > kMaxScriptBytes) {
    reason = "larger than 4 MiB";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  if (!in.good() && !in.eof()) {
    reason = "read error";
    return false;
  }
  text = all.str();
  return true;
}

}  // namespace

int runHeadless(const Options& options, GameDriver& driver, std::ostream& errors) {
  std::string text, reason;
  if (!readFile(options.scriptFile, text, reason)) {
    errors << "vellamoor: cannot read script " << options.scriptFile << ": " << reason << "\n";
    return kScriptError;
  }
  ScriptError error;
  const auto script = Script::parse(text, &error);
  if (!script) {
    errors << options.scriptFile << ":" << error.line << ": " << error.message << "\n";
    return kScriptError;
  }
  std::error_code ec;
  std::filesystem::create_directories(options.outputDirectory, ec);
  if (ec) {
    errors << "vellamoor: cannot make " << options.outputDirectory << ": " << ec.message() << "\n";
    return kGameError;
  }
  const std::string logPath = options.outputDirectory + "/events.log";
  std::ofstream events(logPath, std::ios::binary | std::ios::trunc);
  if (!events) {
    errors << "vellamoor: cannot write " << logPath << "\n";
    return kGameError;
  }
  HeadlessRunner runner(driver, {options.outputDirectory, options.width, options.height}, events);
  const bool ok = runner.run(*script);
  events.flush();
  if (!ok || !events) {
    errors << "vellamoor: " << options.scriptFile << ": "
           << (ok ? std::string("cannot write ") + logPath : runner.error()) << "\n";
    return kGameError;
  }
  return 0;
}

}  // namespace desktop
