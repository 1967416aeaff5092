#pragma once
// One running program per data folder. The program holds an advisory lock on the file
// "kelwise.lock" in the folder for its whole run, and writes its process id into it. The system
// drops the lock when the process ends, however it ends, so the lock of a program that crashed
// or was killed is free again at once. Where the file system keeps no locks, the process id in
// the file decides: a lock whose process no longer runs is taken over.
//
// Reading the folder needs no lock: command-line modes that only read work beside a running
// program.

#include <filesystem>

namespace kelwise {

inline constexpr const char* kLockFileName = "kelwise.lock";

class InstanceLock {
  public:
    enum class Outcome {
        kAcquired,
        // Another running program holds it (see HolderPid).
        kHeldByOther,
        // The lock file cannot be made (see Error): the folder cannot be written.
        kUnavailable,
    };

    explicit InstanceLock(std::filesystem::path folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Outcome Acquire();
    bool Held() const { return held_; }
    // The process id the holder wrote, 0 when unknown.
    long HolderPid() const { return holderPid_; }
    int Error() const { return error_; }
    std::filesystem::path File() const { return folder_ / kLockFileName; }

  private:
    Outcome ByProcessId();
    void WriteOwnProcessId();

    std::filesystem::path folder_;
    int fd_ = -1;
    bool held_ = false;
    long holderPid_ = 0;
    int error_ = 0;
};

}  // namespace kelwise
