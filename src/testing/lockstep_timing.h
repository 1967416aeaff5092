#pragma once
// Time for the playback thread in tests: the thread plays by the test's virtual time, in
// lockstep. The thread runs only in its turn: the test moves the time on, hands over the turn
// and waits until the thread sleeps until a later point (or has ended), so the thread never
// runs while the test does, not even just after it was started. The short precise waits (a
// strum's notes, the last stretch before a sub-beat) do not block; they move the thread's time
// on by themselves, a few milliseconds ahead of the test's at most. Released, every wait returns
// at once, so that a thread asked to end can finish.
//
// A thread that keeps its turn for kTurnLimit of real time is taken to be stuck: AdvanceTo
// releases the timing and returns false, so a test fails instead of hanging. Header only; never
// part of a library.

#include <algorithm>
#include <atomic>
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

    // Far more than a turn takes on the slowest machine under a sanitizer.
    static constexpr std::chrono::seconds kTurnLimit{30};

    // Test thread: the time becomes `now` and the playback thread has its turn; returns once
    // it sleeps until a later point or `alive` says there is no thread. False when the thread
    // kept its turn for kTurnLimit: the timing is then released.
    [[nodiscard]] bool AdvanceTo(std::int64_t now, const std::function<bool()>& alive) {
        std::unique_lock lock(mutex_);
        now_ = std::max(now_, now);
        threadTurn_ = true;
        changed_.notify_all();
        const auto limit = std::chrono::steady_clock::now() + kTurnLimit;
        bool handedBack = true;
        while (!released_) {
            if ((sleeping_ && deadline_ > now_) || !alive()) {
                break;
            }
            if (std::chrono::steady_clock::now() > limit) {
                handedBack = false;
                released_ = true;
                changed_.notify_all();
                break;
            }
            changed_.wait_for(lock, std::chrono::milliseconds(1));
        }
        threadTurn_ = false;
        return handedBack;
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

// The test's virtual time as a recording output reads it on the playback thread: set by the
// test, read without waiting for a turn.
class SteppedTime final : public TimeSource {
  public:
    std::int64_t NowNs() const override { return now_.load(); }
    void Set(std::int64_t ns) { now_.store(ns); }

  private:
    std::atomic<std::int64_t> now_{0};
};

}  // namespace kelwise::testing
