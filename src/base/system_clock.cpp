#include "base/system_clock.h"

#include <chrono>
#include <ctime>

#include "base/day_numbers.h"

namespace kelwise {

LocalTime SystemClock::Now() const {
    const auto now =
        std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The system's own offset of local time at that moment (with its daylight saving).
    return LocalTime{now.time_since_epoch() + std::chrono::seconds(local.tm_gmtoff)};
}

std::int64_t SystemClock::TickMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace kelwise
