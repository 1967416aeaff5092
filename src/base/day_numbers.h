#pragma once
// Dates and times of day. Inside the program they are local times (std::chrono, to the
// millisecond); the data files store them as day numbers: days since 30 December 1899 with the
// time of day as the fraction, in local time. The two meet only here.

#include <chrono>
#include <string>

namespace kelwise {

using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

// The day number a file stores for the time.
double DayNumberOf(LocalTime time);
// The time a stored day number means, to the millisecond (rounded); a number that is no date
// (not finite, or beyond a hundred million days) is the start of the count, 30 December 1899.
LocalTime LocalTimeOf(double dayNumber);

// A local time broken down, for the texts that show a date.
struct CivilTime {
    int year = 1899;
    int month = 12;  // 1..12
    int day = 30;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

CivilTime CivilTimeOf(LocalTime time);
LocalTime LocalTimeOf(const CivilTime& time);

// The same through day numbers, as stored values are read and written.
double DayNumber(const CivilTime& time);
CivilTime CivilTimeOf(double dayNumber);

// "YYYYMMDD-HHMM", for names of files kept aside.
std::string DateStamp(LocalTime time);

}  // namespace kelwise
