#include "base/day_numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace kelwise {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// Day number of 1 January 1970.
constexpr std::int64_t kUnixEpochDay = 25569;

// Days since 1 January 1970 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy =
        (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, CivilTime& time) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    time.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    time.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    time.year =
        static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (time.month <= 2 ? 1 : 0));
}

}  // namespace

double DayNumber(const CivilTime& time) {
    const std::int64_t days = DaysFromCivil(time.year, time.month, time.day) + kUnixEpochDay;
    const std::int64_t ms =
        ((static_cast<std::int64_t>(time.hour) * 60 + time.minute) * 60 + time.second) * 1000 +
        time.millisecond;
    return static_cast<double>(days) + static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

CivilTime CivilTimeOf(double dayNumber) {
    CivilTime time;
    if (!std::isfinite(dayNumber) || std::fabs(dayNumber) > 1e8) {
        return time;
    }
    const auto totalMs = static_cast<std::int64_t>(std::llround(dayNumber * kMsPerDay));
    std::int64_t days = totalMs / kMsPerDay;
    std::int64_t ms = totalMs % kMsPerDay;
    if (ms < 0) {
        ms += kMsPerDay;
        --days;
    }
    CivilFromDays(days - kUnixEpochDay, time);
    time.hour = static_cast<int>(ms / 3'600'000);
    time.minute = static_cast<int>(ms / 60'000 % 60);
    time.second = static_cast<int>(ms / 1000 % 60);
    time.millisecond = static_cast<int>(ms % 1000);
    return time;
}

std::string DateStamp(double dayNumber) {
    const CivilTime t = CivilTimeOf(dayNumber);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d-%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute);
    return buffer;
}

}  // namespace kelwise
