/*
 * Runs a timer thread for each enable, tagged with a fresh generation number. The thread sleeps on
 * wake_ until its next deadline, then calls OnTimer with mutex_ released. It leaves its loop once
 * enabled_ is false or a newer generation exists. SetInterval sets restart_, so the waiting thread
 * reloads interval_ and counts from now. enabled_, restart_, generation_ and interval_ are read
 * and written under mutex_.
 */
#include "playback/hi_res_timer.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <string>
#include <system_error>

namespace kelwise {
namespace {

using SteadyClock = std::chrono::steady_clock;

}  // namespace

THiResTimer::~THiResTimer() {
    // When the timer is already disabled, this returns at once. JoinEnded then joins a thread that
    // stopped itself from its handler.
    SetEnabled(false);
    JoinEnded();
}

bool THiResTimer::Enabled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return enabled_;
}

unsigned THiResTimer::Interval() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return interval_;
}

void THiResTimer::SetInterval(unsigned ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    interval_ = ms == 0 ? 1 : ms;
    // Notifying ends the current wait, so a switch from 60000 ms to 1 ms takes effect at once.
    restart_ = true;
    wake_.notify_all();
}

void THiResTimer::JoinEnded() {
    // A std::thread cannot join itself; trying throws std::system_error. So a call made from
    // inside the handler leaves the join for later.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

void THiResTimer::SetEnabled(bool on) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (on == enabled_) {
        return;
    }
    if (on) {
        // A thread that was stopped from inside its own handler may still be finishing.
        lock.unlock();
        JoinEnded();
        lock.lock();
        if (thread_.joinable()) {
            // Enabled again from inside its own handler: that thread ends by itself once the
            // handler returns, since its generation is over.
            thread_.detach();
        }
        try {
            enabled_ = true;
            restart_ = false;
            // Raising the generation makes any older thread that is still running find current()
            // false and end.
            const std::uint64_t generation = ++generation_;
            thread_ = std::thread([this, generation] { ThreadBody(generation); });
        } catch (const std::system_error&) {
            enabled_ = false;
            // The lock is released before the message is shown, so the dialog never runs while
            // holding mutex_.
            lock.unlock();
            if (dialogs_) {
                dialogs_->ShowMessage("Timer error 0");
            }
        }
        return;
    }
    enabled_ = false;
    wake_.notify_all();
    // The thread needs mutex_ to return from its wait, so the lock is dropped before the join.
    lock.unlock();
    try {
        JoinEnded();
    } catch (const std::system_error&) {
        if (dialogs_) {
            dialogs_->ShowMessage("Timer error 101");
        }
    }
}

void THiResTimer::ThreadBody(std::uint64_t generation) {
    if (priority_ == ThreadPriority::kTimeCritical) {
        sched_param param{};
        param.sched_priority = 60;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);  // best effort
    }
    std::unique_lock<std::mutex> lock(mutex_);
    auto period = std::chrono::milliseconds(interval_);
    auto next = SteadyClock::now() + period;
    auto current = [this, generation] { return enabled_ && generation_ == generation; };
    while (current()) {
        // This returns true only when woken by a stop or a restart. A reached deadline returns
        // false and falls through to the tick.
        if (wake_.wait_until(lock, next, [&] { return !current() || restart_; })) {
            if (!current()) {
                break;
            }
            restart_ = false;
            period = std::chrono::milliseconds(interval_);
            next = SteadyClock::now() + period;
            continue;
        }
        const auto now = SteadyClock::now();
        // Each deadline is counted from the last one, not from now. Example: period 10, next 100,
        // now 125; next becomes 110, which has passed, so it is set to 135.
        next += period;
        if (next <= now) {
            next = now + period;  // missed ticks collapse into this one
        }
        // OnTimer runs without the lock, so it may call SetEnabled or SetInterval; std::mutex is
        // not recursive.
        lock.unlock();
        if (OnTimer) {
            OnTimer(*this);
        }
        lock.lock();
    }
}

}  // namespace kelwise
