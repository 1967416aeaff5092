#pragma once
// A scheduler and clock on virtual time: nothing runs until the owner advances the time. Tests
// use it to make timed continuations deterministic; headless runs use it to play timed sequences
// without waiting.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "base/platform.h"

namespace kelwise {

class ManualScheduler : public Scheduler, public Clock {
  public:
    explicit ManualScheduler(double startDays = 46000.0) : startDays_(startDays) {}

    void After(int ms, std::function<void()> task) override;
    LocalTime Now() const override;
    std::int64_t TickMs() const override { return nowMs_; }

    // Moves the clock forward by `ms`, running every task that falls due on the way at its time
    // (tasks posted while running are run too when they fall due within the window).
    void Advance(std::int64_t ms);
    // Runs everything pending, however far in the future, advancing the clock to each task.
    void RunAll();
    std::size_t Pending() const { return tasks_.size(); }
    // Jumps the date part without running tasks (for day-boundary tests).
    void SetNow(double days) { startDays_ = days - static_cast<double>(nowMs_) / 86'400'000.0; }
    // The date as the files store it.
    double NowDays() const { return DayNumberOf(Now()); }

  private:
    bool RunNextDueBy(std::int64_t limit);

    double startDays_;
    std::int64_t nowMs_ = 0;
    std::uint64_t sequence_ = 0;
    std::map<std::pair<std::int64_t, std::uint64_t>, std::function<void()>> tasks_;
};

}  // namespace kelwise
