#pragma once
// Time for the playback thread in tests: the thread plays by the test's virtual time, in
// lockstep. The test moves the time on and waits until the thread sleeps until a later point
// (or has ended), so the thread never runs while the test does. The short precise waits (a
// strum's notes, the last stretch before a sub-beat) do not block: the thread may hold the beat
// clock's lock during them, which the test's own calls need. They move the thread's time on by
// themselves, a few milliseconds ahead of the test's at most. Released, every wait returns at
// once, so that a thread asked to end can finish. Header only; never part of a library.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "playback/playback_timing.h"

namespace kelwise::testing {

class LockstepTiming final : public PlaybackTiming {
  public:
    std::int64_t NowNs() const override {
        std::lock_guard lock(mutex_);
        return std::max(now_, threadNow_);
    }
    void SleepUntil(std::int64_t deadline) override { Wait(deadline); }
    void WaitUntil(std::int64_t deadline) override {
        std::lock_guard lock(mutex_);
        threadNow_ = std::max(threadNow_, deadline);
    }

    // Test thread: the time becomes `now`; returns once the playback thread waits for a later
    // point or `alive` says there is no thread.
    void AdvanceTo(std::int64_t now, const std::function<bool()>& alive) {
        std::unique_lock lock(mutex_);
        now_ = std::max(now_, now);
        changed_.notify_all();
        while (!(waiting_ && deadline_ > now_) && !released_ && alive()) {
            changed_.wait_for(lock, std::chrono::milliseconds(1));
        }
    }
    // From now on waits return at once.
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

  private:
    void Wait(std::int64_t deadline) {
        std::unique_lock lock(mutex_);
        waiting_ = true;
        deadline_ = deadline;
        changed_.notify_all();
        changed_.wait(lock, [&] { return now_ >= deadline || released_; });
        waiting_ = false;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::int64_t now_ = 0;
    std::int64_t threadNow_ = 0;
    std::int64_t deadline_ = 0;
    bool waiting_ = false;
    bool released_ = false;
};

}  // namespace kelwise::testing
