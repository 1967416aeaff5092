/*
 * RealTimeTiming sleeps on the monotonic clock until just before a deadline and spins for the
 * rest, feeding each sleep's lateness back into the spin length. VirtualTiming instead jumps its
 * counter to each deadline and runs the scheduled actions on the way.
 */
#include "playback/playback_timing.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace kelwise {
namespace {

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Expects a non-negative time: 2,500,000,000 ns becomes 2 s and 500,000,000 ns.
timespec ToTimespec(std::int64_t ns) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ns / kNsPerSecond);
    ts.tv_nsec = static_cast<long>(ns % kNsPerSecond);
    return ts;
}

}  // namespace

std::int64_t RealTimeTiming::NowNs() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * kNsPerSecond + ts.tv_nsec;
}

void RealTimeTiming::SleepUntil(std::int64_t deadline) {
    const timespec ts = ToTimespec(deadline);
    // clock_nanosleep returns its error rather than setting errno; after a signal the same
    // absolute deadline is simply retried.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

void RealTimeTiming::WaitUntil(std::int64_t deadline) {
    // With spinNs_ at 200,000 and a deadline at 10 ms, the sleep ends at 9.8 ms; lateness is
    // learned only when a sleep happened.
    const std::int64_t wake = deadline - spinNs_;
    if (wake > NowNs()) {
        SleepUntil(wake);
        LearnLateness(NowNs() - wake);
    }
    while (NowNs() < deadline) {
        CpuRelax();
    }
}

// The estimate jumps up with a late wake-up and decays by 1/64 per wait (about a second at
// 200 beats per minute).
void RealTimeTiming::LearnLateness(std::int64_t lateness) {
    lateness_ = std::max(lateness, lateness_ - lateness_ / 64);
    spinNs_ = std::clamp(lateness_ + kSpinReserveNs, kMinSpinNs, kMaxSpinNs);
}

void VirtualTiming::At(std::int64_t time, std::function<void()> action) {
    actions_.emplace(time, std::move(action));
}

void VirtualTiming::Stall(std::int64_t time, std::int64_t duration) {
    At(time, [this, duration] { now_ += duration; });
}

void VirtualTiming::AdvanceTo(std::int64_t deadline) {
    while (!actions_.empty() && actions_.begin()->first <= deadline) {
        // Extracting before running lets an action schedule more; those due by the deadline run in
        // this same call, and a stall never moves the clock back.
        auto node = actions_.extract(actions_.begin());
        if (node.key() > now_) {
            now_ = node.key();
        }
        node.mapped()();
    }
    if (deadline > now_) {
        now_ = deadline;
    }
}

}  // namespace kelwise
