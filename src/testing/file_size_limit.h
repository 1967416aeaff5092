#pragma once
// A nearly full disk for tests: while one of these lives, files of this process may grow to a
// given size only, and writes beyond it fail (EFBIG) instead of ending the process. Header only;
// never part of a library.

#include <sys/resource.h>

#include <csignal>

namespace kelwise {

// Files may grow to `bytes` only, as on a nearly full disk: writes beyond fail (EFBIG) instead
// of ending the process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

}  // namespace kelwise
