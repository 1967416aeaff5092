#pragma once
// Time for the playback logic: a nanosecond clock and two ways to wait for a point on it.
//
// The playback thread's logic only ever asks for the time and waits through this interface, so
// the same logic runs in real time (RealTimeTiming, the monotonic clock) and offline
// (VirtualTiming, a clock that jumps to every deadline and runs scheduled actions on the way).

#include <cstdint>
#include <functional>
#include <map>

namespace kelwise {

inline constexpr std::int64_t kNsPerSecond = 1'000'000'000;
inline constexpr std::int64_t kNsPerMs = 1'000'000;

class TimeSource {
  public:
    virtual ~TimeSource() = default;
    virtual std::int64_t NowNs() const = 0;
};

class PlaybackTiming : public TimeSource {
  public:
    // Returns at `deadline` or a little later; cheap on the processor, not precise.
    virtual void SleepUntil(std::int64_t deadline) = 0;
    // Returns as close after `deadline` as the machine allows.
    virtual void WaitUntil(std::int64_t deadline) = 0;
};

// CLOCK_MONOTONIC. WaitUntil sleeps on an absolute deadline until shortly before it and spins
// for the rest. How long it spins follows how late the system has recently woken the thread:
// on an idle machine a fraction of a millisecond, on a busy one more, within bounds. NowNs may
// be called from any thread; the waits from one thread at a time.
class RealTimeTiming final : public PlaybackTiming {
  public:
    static constexpr std::int64_t kMinSpinNs = 150'000;
    static constexpr std::int64_t kMaxSpinNs = 1'500'000;
    // Margin added to the recent wake-up lateness.
    static constexpr std::int64_t kSpinReserveNs = 100'000;

    std::int64_t NowNs() const override;
    void SleepUntil(std::int64_t deadline) override;
    void WaitUntil(std::int64_t deadline) override;
    std::int64_t SpinNs() const { return spinNs_; }

  private:
    void LearnLateness(std::int64_t lateness);

    std::int64_t lateness_ = 0;  // recent wake-up lateness, decaying
    std::int64_t spinNs_ = kMinSpinNs;
};

// A clock on virtual time, for offline playback and tests. Single-threaded.
class VirtualTiming final : public PlaybackTiming {
  public:
    std::int64_t NowNs() const override { return now_; }
    void SleepUntil(std::int64_t deadline) override { AdvanceTo(deadline); }
    void WaitUntil(std::int64_t deadline) override { AdvanceTo(deadline); }

    // Runs `action` when the clock passes `time` (in time order; at equal times in the order
    // given).
    void At(std::int64_t time, std::function<void()> action);
    // At `time` the clock jumps `duration` ahead, as if the thread had been held up.
    void Stall(std::int64_t time, std::int64_t duration);

  private:
    void AdvanceTo(std::int64_t deadline);

    std::int64_t now_ = 0;
    std::multimap<std::int64_t, std::function<void()>> actions_;
};

}  // namespace kelwise
