#pragma once
// THiResTimer: a periodic timer that calls its handler on a thread of its own.
//
// Ticks follow absolute deadlines of the monotonic clock, so they do not drift; ticks missed
// while the handler runs collapse into one. Disabling from any other thread waits until the
// handler has returned, so OnTimer is never called after SetEnabled(false) has returned.
// Disabling from inside OnTimer stops further calls; that thread is joined later (next enable
// or destruction). Set OnTimer and Priority while the timer is disabled.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "base/platform.h"

namespace kelwise {

class THiResTimer {
  public:
    enum class ThreadPriority { kNormal, kTimeCritical };

    // Failures to start or stop the timer thread are shown through `dialogs` (may be null) as
    // "Timer error " and the number of steps that had completed.
    explicit THiResTimer(Dialogs* dialogs = nullptr) : dialogs_(dialogs) {}
    ~THiResTimer();
    THiResTimer(const THiResTimer&) = delete;
    THiResTimer& operator=(const THiResTimer&) = delete;

    bool Enabled() const;
    void SetEnabled(bool on);
    unsigned Interval() const;
    // Milliseconds; 0 counts as 1. Takes effect at once, counting from now.
    void SetInterval(unsigned ms);
    // Kept for callers that set it; the monotonic clock's own accuracy is used.
    unsigned Resolution() const { return resolution_; }
    void SetResolution(unsigned ms) { resolution_ = ms; }
    ThreadPriority Priority() const { return priority_; }
    void SetPriority(ThreadPriority priority) { priority_ = priority; }

    std::function<void(THiResTimer& sender)> OnTimer;

  private:
    void ThreadBody(std::uint64_t generation);
    void JoinEnded();

    Dialogs* dialogs_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool enabled_ = false;
    bool restart_ = false;
    std::uint64_t generation_ = 0;
    unsigned interval_ = 100;
    unsigned resolution_ = 100;
    ThreadPriority priority_ = ThreadPriority::kNormal;
    std::thread thread_;
};

}  // namespace kelwise
