/*
 * Keeps pending tasks in a map keyed by (due time, posting sequence), so tasks due at the same
 * time run in posting order; RunNextDueBy pops the earliest one, and Advance and RunAll repeat it
 * up to a limit.
 */
#include "testing/manual_scheduler.h"

#include <algorithm>

namespace kelwise {

void ManualScheduler::After(int ms, std::function<void()> task) {
    tasks_.emplace(std::make_pair(nowMs_ + std::max(ms, 0), sequence_++), std::move(task));
}

LocalTime ManualScheduler::Now() const {
    return LocalTimeOf(startDays_) + std::chrono::milliseconds(nowMs_);
}

bool ManualScheduler::RunNextDueBy(std::int64_t limit) {
    if (tasks_.empty() || tasks_.begin()->first.first > limit) {
        return false;
    }
    auto node = tasks_.extract(tasks_.begin());
    nowMs_ = std::max(nowMs_, node.key().first);
    node.mapped()();
    return true;
}

void ManualScheduler::Advance(std::int64_t ms) {
    const std::int64_t target = nowMs_ + std::max<std::int64_t>(ms, 0);
    while (RunNextDueBy(target)) {
    }
    // The clock ends at the target even when no task fell due on the way.
    nowMs_ = target;
}

void ManualScheduler::RunAll() {
    while (RunNextDueBy(INT64_MAX)) {
    }
}

}  // namespace kelwise
