/*
 * Wraps an eventfd counter: Notify adds one to it, and Clear reads it, which returns the whole
 * count and resets it to zero. So any number of notifications before a Clear read as one.
 */
#include "base/wake_signal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace kelwise {

// Non-blocking, so Clear on a zero counter fails at once instead of waiting; close-on-exec keeps
// the descriptor out of started programs.
WakeSignal::WakeSignal() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeSignal::~WakeSignal() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void WakeSignal::Notify() const noexcept {
    if (fd_ >= 0) {
        const std::uint64_t one = 1;
        // A full counter (never in practice) already means "pending".
        [[maybe_unused]] const ssize_t written = ::write(fd_, &one, sizeof one);
    }
}

bool WakeSignal::Clear() const noexcept {
    if (fd_ < 0) {
        return false;
    }
    std::uint64_t count = 0;
    // A zero counter makes the non-blocking read fail, which reads as "nothing pending".
    return ::read(fd_, &count, sizeof count) == static_cast<ssize_t>(sizeof count) && count > 0;
}

}  // namespace kelwise
