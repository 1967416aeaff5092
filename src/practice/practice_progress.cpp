/*
 * Turns a practice log and a snapshot of progress records into the Progress page's figures, and
 * the figures into labelled text pairs. ComputeProgress first walks the log's day totals to get
 * the time, the runs, the practised days and the streak. It then walks the records to count
 * mastered single chords and due reviews.
 */
#include "practice/practice_progress.h"

#include <unordered_set>

#include "base/platform.h"
#include "practice/practice_log.h"
#include "practice/practice_plan.h"
#include "practice/skill_records.h"
#include "practice/skill_snapshot.h"

namespace kelwise {

namespace {

constexpr int kMastered = 4;

// Whole minutes as h:mm, with leftover seconds dropped: 3720 seconds are 62 minutes, so "1:02",
// and 59 seconds give "0:00".
std::string HoursAndMinutes(long long seconds) {
    const long long minutes = seconds / 60;
    const long long rest = minutes % 60;
    return std::to_string(minutes / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

}  // namespace

ProgressFigures ComputeProgress(const PracticeLog& log, const SkillSnapshot& skills,
                                const Clock& clock) {
    ProgressFigures figures;
    const int today = PracticeDayOf(DayNumberOf(clock.Now()));
    const auto totals = log.DayTotals();
    std::unordered_set<int> days;
    for (const auto& [day, total] : totals) {
        figures.secondsPractised += total.seconds;
        figures.runsLogged += total.runs;
        // A day counts as practised only if it has a run. Days after today, as with a clock set
        // back, still add their time but add no day.
        if (total.runs > 0 && day <= today) {
            days.insert(day);
        }
    }
    figures.daysPractised = static_cast<int>(days.size());
    // The streak may run up to yesterday while today has no run yet. The walk back stops at the
    // first day without a run.
    int day = days.contains(today) ? today : today - 1;
    while (days.contains(day)) {
        ++figures.currentStreak;
        --day;
    }

    std::unordered_set<std::string> mastered;
    for (const SkillRecord& record : skills.Records()) {
        // Single-chord drills are a kind digit and one fret string; group keys hold commas, and
        // progressions are named by their chords and key.
        if (record.level == kMastered && record.key.size() > 1 && record.key[0] >= '0' &&
            record.key[0] <= '9' && record.key.find(',') == std::string::npos) {
            // Dropping the kind digit makes one chord mastered in two kinds count once: "1x02210"
            // and "3x02210" both give "x02210".
            mastered.insert(record.key.substr(1));
        }
        figures.reviewsDue += record.level == kSkillDue ? 1 : 0;
    }
    figures.chordsMastered = static_cast<int>(mastered.size());
    figures.reviewsNextWeek = ReviewsDueWithin(skills, clock, 7);
    return figures;
}

std::vector<std::pair<std::string, std::string>> ProgressLines(const ProgressFigures& figures) {
    return {
        {"days practised", std::to_string(figures.daysPractised)},
        {"current streak", std::to_string(figures.currentStreak)},
        {"total time", HoursAndMinutes(figures.secondsPractised)},
        {"drills logged", std::to_string(figures.runsLogged)},
        {"chords mastered", std::to_string(figures.chordsMastered)},
        {"reviews due", std::to_string(figures.reviewsDue)},
        {"reviews due in 7 days", std::to_string(figures.reviewsNextWeek)},
    };
}

}  // namespace kelwise
