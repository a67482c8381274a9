/*
 * Finds, reads and writes files for the engine. Names are resolved against the asset directory, or
 * accepted as absolute paths inside the asset or writable directory, and an empty result stands
 * for both not found and refused. Reading opens the path it is given and enforces a size limit;
 * writing goes through a temporary file that replaces the target by rename. Both stored
 * directories end in a slash unless empty, which lets names be appended directly.
 */
#include "platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Empty stays empty: adding a slash would turn it into the root directory.
std::string withTrailingSlash(std::string directory) {
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return directory;
}

// Compares whole components, so a name like a..b passes while a/../b is refused even though it
// would end up inside.
bool climbsOut(const fs::path& path) {
  for (const auto& part : path) {
    if (part == "..") return true;
  }
  return false;
}

// Whether the lexically normal absolute path lies inside directory.
bool isInside(const fs::path& path, const std::string& directory) {
  if (directory.empty()) return false;
  const fs::path base = fs::path(directory).lexically_normal();
  // Inside /data/, the path /data/a.png becomes a.png, while /database/a.png becomes
  // ../database/a.png and is refused. The result is empty when only one side is absolute.
  const fs::path relative = path.lexically_normal().lexically_relative(base);
  return !relative.empty() && !climbsOut(relative) && relative.is_relative();
}

bool isRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// write may accept fewer bytes than asked, so the loop goes on from where it stopped; an
// interrupted call is repeated.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

FileUtils::FileUtils(std::string assetDirectory, std::string writableDirectory)
    : assetDirectory_(withTrailingSlash(std::move(assetDirectory))),
      writableDirectory_(withTrailingSlash(
          writableDirectory.empty() ? defaultWritableDirectory() : std::move(writableDirectory))) {}

void FileUtils::setAssetDirectory(std::string directory) {
  assetDirectory_ = withTrailingSlash(std::move(directory));
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return {};
  const fs::path path(name);
  if (path.is_absolute()) {
    // The path is tested for dots as written, because isInside normalises it and would fold them
    // away.
    if (climbsOut(path) ||
        !(isInside(path, assetDirectory_) || isInside(path, writableDirectory_))) {
      log("FileUtils: refused \"%s\": outside the asset and writable directories", name.c_str());
      return {};
    }
    return isRegularFile(name) ? name : std::string();
  }
  if (climbsOut(path)) {
    log("FileUtils: refused \"%s\": name leaves the asset directory", name.c_str());
    return {};
  }
  std::string full = assetDirectory_ + name;
  return isRegularFile(full) ? full : std::string();
}

bool FileUtils::isFileExist(const std::string& name) const {
  return !fullPathForFilename(name).empty();
}

std::optional<std::vector<std::uint8_t>> FileUtils::readFile(const std::string& path,
                                                             std::size_t maxBytes,
                                                             std::string* reason) {
  auto fail = [reason](std::string why) -> std::optional<std::vector<std::uint8_t>> {
    if (reason) *reason = std::move(why);
    return std::nullopt;
  };
  // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(std::strerror(errno));
  // Asking the open descriptor, not the path, ties the answer to the file that is read below.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail("not a regular file");
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return fail("larger than " + std::to_string(maxBytes) + " bytes");
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t buffer[1 << 16];
  int error = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
    // The file may grow while it is read.
    if (bytes.size() > maxBytes) {
      ::close(fd);
      return fail("larger than " + std::to_string(maxBytes) + " bytes");
    }
  }
  ::close(fd);
  if (error != 0) return fail(std::strerror(error));
  return bytes;
}

// Creates the directory on first use. After a failure the path is still returned and the next call
// tries again, because the flag stays false.
std::string FileUtils::writableDirectory() const {
  if (!writableCreated_) {
    std::error_code error;
    fs::create_directories(writableDirectory_, error);
    if (error) {
      log("FileUtils: cannot create \"%s\": %s", writableDirectory_.c_str(),
          error.message().c_str());
    } else {
      writableCreated_ = true;
    }
  }
  return writableDirectory_;
}

void FileUtils::setWritableDirectory(std::string directory) {
  writableDirectory_ =
      withTrailingSlash(directory.empty() ? defaultWritableDirectory() : std::move(directory));
  writableCreated_ = false;
}

// A relative or empty XDG_DATA_HOME is ignored in favour of HOME, and without HOME the path starts
// at the current directory.
std::string FileUtils::defaultWritableDirectory() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
    return withTrailingSlash(std::string(data) + "/vellamoor");
  }
  const char* home = std::getenv("HOME");
  return withTrailingSlash(std::string(home && *home ? home : ".") + "/.local/share/vellamoor");
}

// The temporary file sits in the target's directory, since rename is atomic only within one file
// system; readers see the old content or the new, not a part of it.
bool FileUtils::writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  const fs::path target(path);
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // Built up by appending: gcc 12 at -O3 misreports "." + string as an overlapping copy.
  std::string name = ".";
  name += target.filename().string();
  name += ".tmp.XXXXXX";
  std::string temp = (directory / name).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    log("FileUtils: cannot write \"%s\": %s", path.c_str(), std::strerror(errno));
    return false;
  }
  int error = 0;
  // Data is flushed before the rename, or a crash could leave the final name on incomplete
  // content. EIO stands in when errno holds no code, as after a write of 0 bytes.
  if (!writeAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) error = errno ? errno : EIO;
  // Runs even after an error so that the descriptor is released; the first error is the one
  // reported.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    log("FileUtils: cannot write \"%s\": %s", path.c_str(), std::strerror(error));
    ::unlink(temp.c_str());
    return false;
  }
  // The rename is durable only once the directory entry is on disk too.
  const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
  // Failing to open the directory is not an error, as the new file is already in place.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool FileUtils::writeFileAtomically(const std::string& path, std::string_view bytes) {
  return writeFileAtomically(
      path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void FileUtils::setMissingFileObserver(MissingFileObserver observer) {
  missingObserver_ = std::move(observer);
}

// Lookups do not call this themselves, so probing with isFileExist does not notify the observer
// and callers decide what counts as missing.
void FileUtils::reportMissing(const std::string& name) const {
  if (missingObserver_) missingObserver_(name);
}

}  // namespace engine
