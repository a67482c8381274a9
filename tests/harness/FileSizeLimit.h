#pragma once

#include <sys/resource.h>

namespace engine::testing {

// Caps the size of files this process may write while it lives, so that a write fails part-way
// as on a full disk, whoever the user is (SIGXFSZ is ignored meanwhile).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // False when the limit could not be read or set.
  bool active() const { return active_; }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
  bool active_ = false;
};

}  // namespace engine::testing
