#pragma once
// The figures of a profile's progress, from its practice log and progress records: days
// practised, the current streak, the time practised, the chords mastered and the reviews ahead.
// Days are practice days (they change at 3 a.m.); days after today (a clock set back) count for
// the time practised but not for the days or the streak. Plain C++.

#include <string>
#include <utility>
#include <vector>

namespace kelwise {

class Clock;
class PracticeLog;
class SkillSnapshot;

struct ProgressFigures {
    int daysPractised = 0;
    // Practice days in a row up to today, or up to yesterday while today has no run yet.
    int currentStreak = 0;
    long long secondsPractised = 0;
    int runsLogged = 0;
    // Chords with a single-chord drill rated Mastered.
    int chordsMastered = 0;
    int reviewsDue = 0;
    // Not due yet, but within the next seven days.
    int reviewsNextWeek = 0;
};

ProgressFigures ComputeProgress(const PracticeLog& log, const SkillSnapshot& skills,
                                const Clock& clock);

// "name: value" pairs, in the order the Progress page shows them.
std::vector<std::pair<std::string, std::string>> ProgressLines(const ProgressFigures& figures);

}  // namespace kelwise
