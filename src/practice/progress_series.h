#pragma once
// The data series of the progress charts, from the practice log: minutes per practice day for
// the calendar, minutes per week, the number of drills at each level at the end of every week
// (their ratings and review dates replayed from the log), and the tempo reached over time by the
// drills practised most. Days are practice days (they
// change at 3 a.m.); weeks end today. Runs after today (a clock set back) are left out.
// Plain C++; the pictures are drawn elsewhere.

#include <array>
#include <string>
#include <vector>

namespace kelwise {

class PracticeLog;

// The levels of the level chart, in this order.
enum ProgressLevel : int { kLevelHard, kLevelMedium, kLevelEasy, kLevelMastered, kLevelDue };
inline constexpr int kProgressLevels = 5;

struct DrillTempoSeries {
    std::string key;
    std::string chords;
    int runs = 0;
    // (day number of the run, tempo at its end), oldest first.
    std::vector<std::pair<double, int>> points;
};

struct ProgressSeries {
    int firstDay = 0;  // the practice day of minutesPerDay[0]
    std::vector<int> minutesPerDay;
    std::vector<int> minutesPerWeek;  // the last week ends today
    // Per week, at its end: drills whose last rating was Hard, Medium, Easy (and not due),
    // Mastered, and drills rated Easy whose review had fallen due, by the stored review rules.
    std::vector<std::array<int, kProgressLevels>> levelsPerWeek;
    std::vector<DrillTempoSeries> tempos;  // the most practised first
};

ProgressSeries ComputeProgressSeries(const PracticeLog& log, int today, int weeks = 26,
                                     int tempoDrills = 4);

}  // namespace kelwise
