#pragma once
// Dates as day numbers: days since 30 December 1899 with the time of day as the fraction, in
// local time. Stored progress dates use them, and the clocks deliver them.

#include <string>

namespace kelwise {

struct CivilTime {
    int year = 1899;
    int month = 12;  // 1..12
    int day = 30;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

double DayNumber(const CivilTime& time);
// The civil date and time of a day number, to the millisecond (rounded).
CivilTime CivilTimeOf(double dayNumber);
// "YYYYMMDD-HHMM", for names of files kept aside.
std::string DateStamp(double dayNumber);

}  // namespace kelwise
