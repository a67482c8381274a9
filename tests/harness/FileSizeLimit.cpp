/*
 * Lowers only the soft limit and leaves the hard one as read, so the destructor can raise it back
 * without special rights.
 */
#include "FileSizeLimit.h"

#include <csignal>

namespace engine::testing {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  const bool read = ::getrlimit(RLIMIT_FSIZE, &saved_) == 0;
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = saved_;
  limit.rlim_cur = bytes;
  active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 && read;
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, previousHandler_);
}

}  // namespace engine::testing
