#include "storage/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>

namespace kelwise {

namespace {

// An open file description lock: it belongs to this opening of the file, so a second opening in
// the same process conflicts as another process would, and a child process that inherits the
// descriptor by accident cannot keep it past its exec (the descriptor is closed on exec).
bool LockFile(int fd, int& error) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) {
        return true;
    }
    if (errno == EINVAL) {
        // A kernel without such locks: the process's own lock serves as well.
        if (::fcntl(fd, F_SETLK, &lock) == 0) {
            return true;
        }
    }
    error = errno;
    return false;
}

long ReadProcessId(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) {
        return 0;
    }
    long pid = 0;
    const auto [end, error] = std::from_chars(text, text + n, pid);
    return error == std::errc() && pid > 0 ? pid : 0;
}

bool ProcessRuns(long pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

}  // namespace

InstanceLock::InstanceLock(std::filesystem::path folder) : folder_(std::move(folder)) {}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) {
        // Closing the descriptor drops the lock; the file stays, so that no second program can
        // lock a new file of the same name while another one still holds the old.
        ::close(fd_);
    }
}

InstanceLock::Outcome InstanceLock::Acquire() {
    if (held_) {
        return Outcome::kAcquired;
    }
    if (fd_ < 0) {
        fd_ = ::open(File().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd_ < 0) {
            error_ = errno;
            return Outcome::kUnavailable;
        }
    }
    int error = 0;
    if (LockFile(fd_, error)) {
        held_ = true;
        WriteOwnProcessId();
        return Outcome::kAcquired;
    }
    if (error == EAGAIN || error == EACCES) {
        holderPid_ = ReadProcessId(fd_);
        return Outcome::kHeldByOther;
    }
    // No locks on this file system (ENOLCK, ENOSYS ...).
    return ByProcessId();
}

InstanceLock::Outcome InstanceLock::ByProcessId() {
    const long pid = ReadProcessId(fd_);
    if (pid != ::getpid() && ProcessRuns(pid)) {
        holderPid_ = pid;
        return Outcome::kHeldByOther;
    }
    held_ = true;
    WriteOwnProcessId();
    return Outcome::kAcquired;
}

void InstanceLock::WriteOwnProcessId() {
    holderPid_ = ::getpid();
    const std::string text = std::to_string(holderPid_) + "\n";
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, text.data(), text.size(), 0);
    }
}

}  // namespace kelwise
