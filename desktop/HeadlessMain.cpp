/*
 * Runs one headless play from script file to exit status. The script is read whole and parsed
 * before anything is written, so a bad script leaves the output directory untouched. Then the
 * directory and a new events.log are made, and HeadlessRunner plays the commands while writing to
 * that log. Each stage reports its own failure to the error stream and ends the run with status 2
 * for the script or 1 for the rest.
 */
#include "HeadlessMain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ext/stdio_filebuf.h>
#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>

#include "HeadlessRunner.h"
#include "Script.h"

namespace desktop {

namespace {

constexpr int kScriptError = 2;
constexpr int kGameError = 1;
// A play script is a few hundred lines; anything this large is not one.
constexpr std::uintmax_t kMaxScriptBytes = 4 << 20;

// The result is read from the reason string, so callers must pass it in empty. After a read error
// the text may hold the part read so far.
bool readFile(const std::string& path, std::string& text, std::string& reason) {
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the fstat check below
  // then turns it away as not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    reason = "not a regular file";
  } else if (static_cast<std::uintmax_t>(info.st_size) > kMaxScriptBytes) {
    reason = "larger than 4 MiB";
  } else {
    char buffer[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      // A read interrupted by a signal is tried again; zero bytes means end of file and leaves the
      // loop with no reason set.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) reason = std::strerror(errno);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return reason.empty();
}

// The event log, created anew: a link planted at its name is replaced, never followed.
struct EventLogFile {
  // The buffer is declared before the stream, so it exists when the stream takes its address and
  // outlives the stream on destruction.
  explicit EventLogFile(int fd) : buffer(fd, std::ios::out | std::ios::binary), out(&buffer) {}
  __gnu_cxx::stdio_filebuf<char> buffer;  // owns and closes fd
  std::ostream out;
};

std::unique_ptr<EventLogFile> createEventLog(const std::string& path, std::string& reason) {
  // A missing old log is the normal case for a new directory, so ENOENT is no failure. O_EXCL
  // below then insists that this call creates the file.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    reason = std::strerror(errno);
    return nullptr;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    reason = std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<EventLogFile>(fd);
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
  auto eventsFile = createEventLog(logPath, reason);
  if (!eventsFile) {
    errors << "vellamoor: cannot write " << logPath << ": " << reason << "\n";
    return kGameError;
  }
  std::ostream& events = eventsFile->out;
  HeadlessRunner runner(driver, {options.outputDirectory, options.width, options.height}, events);
  const bool ok = runner.run(*script);
  // Flushing first brings a late write error, such as a full disk, into the stream state tested
  // next. When the play itself failed, the runner's message is reported instead.
  events.flush();
  if (!ok || !events) {
    errors << "vellamoor: " << options.scriptFile << ": "
           << (ok ? std::string("cannot write ") + logPath : runner.error()) << "\n";
    return kGameError;
  }
  return 0;
}

}  // namespace desktop
