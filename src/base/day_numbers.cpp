/*
 * Converts between local times and stored day numbers by counting milliseconds from 30 December
 * 1899, and breaks local times into calendar fields with std::chrono's calendar types. The
 * functions that take or return a double chain the two: a day number becomes a local time, then
 * calendar fields, and the reverse.
 */
#include "base/day_numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace kelwise {

namespace {

using std::chrono::days;
using std::chrono::local_days;
using std::chrono::milliseconds;

constexpr std::int64_t kMsPerDay = 86'400'000;
// Day 0 of the stored count.
constexpr local_days kDayZero{std::chrono::year{1899} / 12 / 30};

}  // namespace

double DayNumberOf(LocalTime time) {
    const milliseconds since = time - kDayZero;
    const std::int64_t ms = since.count();
    // Whole days and the time of day apart, so that a whole day stays an exact number.
    std::int64_t wholeDays = ms / kMsPerDay;
    std::int64_t rest = ms % kMsPerDay;
    // Integer division truncates toward zero; at six hours before day zero (ms = -21,600,000) it
    // gives 0 days and rest -21,600,000, which this corrects to day -1 plus 0.75, so the result is
    // -0.25.
    if (rest < 0) {
        rest += kMsPerDay;
        --wholeDays;
    }
    return static_cast<double>(wholeDays) +
           static_cast<double>(rest) / static_cast<double>(kMsPerDay);
}

LocalTime LocalTimeOf(double dayNumber) {
    // Bounding the number before multiplying keeps llround within long long; 1e8 days is 8.64e15
    // ms.
    if (!std::isfinite(dayNumber) || std::fabs(dayNumber) > 1e8) {
        return LocalTime{kDayZero};
    }
    return LocalTime{kDayZero} + milliseconds(std::llround(dayNumber * kMsPerDay));
}

CivilTime CivilTimeOf(LocalTime time) {
    // floor rather than truncation, so a time before midnight of day zero still lands on its own
    // calendar day with a time of day that is not negative.
    const local_days day = std::chrono::floor<days>(time);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss clock{time - day};
    CivilTime civil;
    civil.year = static_cast<int>(date.year());
    civil.month = static_cast<int>(static_cast<unsigned>(date.month()));
    civil.day = static_cast<int>(static_cast<unsigned>(date.day()));
    civil.hour = static_cast<int>(clock.hours().count());
    civil.minute = static_cast<int>(clock.minutes().count());
    civil.second = static_cast<int>(clock.seconds().count());
    civil.millisecond = static_cast<int>(clock.subseconds().count());
    return civil;
}

LocalTime LocalTimeOf(const CivilTime& time) {
    const std::chrono::year_month_day date{std::chrono::year{time.year},
                                           std::chrono::month{static_cast<unsigned>(time.month)},
                                           std::chrono::day{static_cast<unsigned>(time.day)}};
    return LocalTime{local_days{date}} + std::chrono::hours(time.hour) +
           std::chrono::minutes(time.minute) + std::chrono::seconds(time.second) +
           milliseconds(time.millisecond);
}

double DayNumber(const CivilTime& time) {
    return DayNumberOf(LocalTimeOf(time));
}

CivilTime CivilTimeOf(double dayNumber) {
    return CivilTimeOf(LocalTimeOf(dayNumber));
}

std::string DateStamp(LocalTime time) {
    const CivilTime t = CivilTimeOf(time);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d-%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute);
    return buffer;
}

}  // namespace kelwise
