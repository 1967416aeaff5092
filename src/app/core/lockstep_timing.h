#pragma once
// Time for the playback thread in tests: the thread plays by the test's virtual time, in
// lockstep. The thread runs only in its turn: the test moves the time on, hands over the turn
// and waits until the thread sleeps until a later point (or has ended), so the thread never
// runs while the test does, not even just after it was started. The short precise waits (a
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
        std::unique_lock lock(mutex_);
        AwaitTurn(lock);
        return std::max(now_, threadNow_);
    }
    // Sleeping to a later point hands the turn back to the test.
    void SleepUntil(std::int64_t deadline) override {
        std::unique_lock lock(mutex_);
        AwaitTurn(lock);
        if (now_ >= deadline) {
            return;
        }
        sleeping_ = true;
        deadline_ = deadline;
        changed_.notify_all();
        changed_.wait(lock, [&] { return (threadTurn_ && now_ >= deadline) || released_; });
        sleeping_ = false;
    }
    void WaitUntil(std::int64_t deadline) override {
        std::unique_lock lock(mutex_);
        AwaitTurn(lock);
        threadNow_ = std::max(threadNow_, deadline);
    }

    // Test thread: the time becomes `now` and the playback thread has its turn; returns once
    // it sleeps until a later point or `alive` says there is no thread.
    void AdvanceTo(std::int64_t now, const std::function<bool()>& alive) {
        std::unique_lock lock(mutex_);
        now_ = std::max(now_, now);
        threadTurn_ = true;
        changed_.notify_all();
        while (!released_) {
            if ((sleeping_ && deadline_ > now_) || !alive()) {
                break;
            }
            changed_.wait_for(lock, std::chrono::milliseconds(1));
        }
        threadTurn_ = false;
    }
    // From now on waits return at once.
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

  private:
    // A thread that starts while the test runs waits for the test's next step.
    void AwaitTurn(std::unique_lock<std::mutex>& lock) const {
        changed_.wait(lock, [&] { return threadTurn_ || released_; });
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::int64_t now_ = 0;
    std::int64_t threadNow_ = 0;
    std::int64_t deadline_ = 0;
    bool threadTurn_ = false;
    bool sleeping_ = false;
    bool released_ = false;
};

}  // namespace kelwise::testing
