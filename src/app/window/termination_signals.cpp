/*
 * Turns termination signals into a call on the Qt event loop. The signal handler only writes a
 * byte to one end of a socket pair. A QSocketNotifier on the other end then drains the socket and
 * runs the callback inside the event loop. The write end is kept in a process-wide atomic, which
 * also marks that an instance holds the signals. A second instance, or a failed socketpair, leaves
 * notifier_ null and installs no handler. The destructor restores the default handlers before
 * closing the sockets.
 */
#include "app/window/termination_signals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>

#include <QSocketNotifier>

namespace kelwise {

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// A signal handler can reach nothing but process-wide state: the one socket it writes to.
std::atomic<int> signalWriteFd{-1};

extern "C" void WakeEventLoop(int) {
    const int fd = signalWriteFd.load();
    if (fd >= 0) {
        const char byte = 1;
        // Only write is called here, and its result is ignored: the socket is non-blocking, and if
        // its buffer is full it already holds a wake-up byte.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
}

void SetHandler(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls that the signal interrupts resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) {
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : onSignal_(std::move(onSignal)) {
    if (signalWriteFd.load() >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_) != 0) {
        return;
    }
    for (int fd : fds_) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    // The handler writes to fds_[0]; the notifier reads fds_[1].
    notifier_ = new QSocketNotifier(fds_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Received(); });
    // The descriptor is published only after the notifier is connected, so any byte the handler
    // writes is noticed.
    signalWriteFd.store(fds_[0]);
    SetHandler(WakeEventLoop);
}

TerminationSignals::~TerminationSignals() {
    if (notifier_ == nullptr) {
        return;
    }
    // Handlers are reset before the sockets close, so a later signal takes the default action
    // instead of writing to a closed descriptor.
    SetHandler(SIG_DFL);
    signalWriteFd.store(-1);
    delete notifier_;
    ::close(fds_[0]);
    ::close(fds_[1]);
}

void TerminationSignals::Received() {
    char bytes[16];
    // Reads until the non-blocking socket is empty, so several signals in a row end in a single
    // call.
    while (::read(fds_[1], bytes, sizeof bytes) > 0) {
    }
    if (onSignal_) {
        onSignal_();
    }
}

}  // namespace kelwise
