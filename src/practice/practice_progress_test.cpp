/*
 * Checks ComputeProgress and ProgressLines against small logs and records on a manual clock. Every
 * logged run uses one drill key, so only the times and the durations vary. Each case sets the
 * clock first, because the practice day and the streak both depend on now.
 */
#include "practice/practice_progress.h"

#include <gtest/gtest.h>

#include "base/day_numbers.h"
#include "practice/dax_user.h"
#include "practice/practice_log.h"
#include "practice/skill_records.h"
#include "practice/skill_snapshot.h"
#include "testing/manual_scheduler.h"

namespace kelwise {
namespace {

// A day number for the given day and hour of one fixed month, on the hour.
double At(int day, int hour) {
    return DayNumber({2026, 12, day, hour, 0, 0, 0});
}

PracticeLog LogOf(std::initializer_list<std::pair<double, int>> runs) {
    PracticeLog log;
    for (const auto& [when, seconds] : runs) {
        PracticeEntry entry;
        entry.when = when;
        entry.key = "1x02210";
        entry.seconds = seconds;
        log.Append(entry);
    }
    return log;
}

TEST(PracticeProgress, DaysStreakAndTimeFromTheLog) {
    ManualScheduler clock;
    TDAXUser user;
    struct Case {
        const char* name;
        PracticeLog log;
        double now;
        int days;
        int streak;
        std::string time;
    };
    // The time shown is whole minutes. 600+600+1800 seconds give "0:50", and 60+60+3600 give
    // "1:02". In the last case the later run adds its 600 seconds, for "0:11", but only the
    // earlier day counts.
    const Case cases[] = {
        {"empty", LogOf({}), At(13, 12), 0, 0, "0:00"},
        // 2 a.m. on the 13th still counts as the 12th.
        {"today and the two days before",
         LogOf({{At(11, 20), 600}, {At(13, 2), 600}, {At(13, 9), 1800}}), At(13, 12), 3, 3, "0:50"},
        {"not yet today: the streak runs to yesterday",
         LogOf({{At(10, 20), 60}, {At(11, 20), 60}, {At(12, 20), 3600}}), At(13, 12), 3, 3, "1:02"},
        {"a gap ends the streak", LogOf({{At(10, 20), 60}, {At(13, 9), 60}}), At(13, 12), 2, 1,
         "0:02"},
        {"a clock set back: later days count for time only",
         LogOf({{At(12, 20), 60}, {At(20, 20), 600}}), At(13, 12), 1, 1, "0:11"},
    };
    for (const Case& c : cases) {
        clock.SetNow(c.now);
        const ProgressFigures figures = ComputeProgress(c.log, SkillSnapshot(user, clock), clock);
        EXPECT_EQ(figures.daysPractised, c.days) << c.name;
        EXPECT_EQ(figures.currentStreak, c.streak) << c.name;
        EXPECT_EQ(ProgressLines(figures)[2].second, c.time) << c.name;
    }
}

TEST(PracticeProgress, ChordsMasteredAndReviewsFromTheRecords) {
    ManualScheduler clock;
    TDAXUser user;
    clock.SetNow(At(1, 12));
    SetSkill(user, "1x02210", 4, clock);
    SetSkill(user, "3x02210", 4, clock);          // the same chord
    SetSkill(user, "1x02210,320003,", 4, clock);  // a group drill
    SetSkill(user, "PROG:I IV V@C", 4, clock);    // a progression
    SetSkill(user, "1320003", 3, clock);          // due on the 8th
    clock.SetNow(At(5, 12));
    SetSkill(user, "2320003", 3, clock);  // due on the 12th
    // By now the first Easy review is past its date and the second is within seven days, so each
    // review figure is one.
    clock.SetNow(At(9, 12));
    const ProgressFigures figures =
        ComputeProgress(PracticeLog(), SkillSnapshot(user, clock), clock);
    // The two single-chord keys share "x02210" after the kind digit. The group key holds a comma
    // and the progression key has no leading digit, so only one chord counts.
    EXPECT_EQ(figures.chordsMastered, 1);
    EXPECT_EQ(figures.reviewsDue, 1);
    EXPECT_EQ(figures.reviewsNextWeek, 1);
    const auto lines = ProgressLines(figures);
    ASSERT_EQ(lines.size(), 7U);
    EXPECT_EQ(lines[4], (std::pair<std::string, std::string>{"chords mastered", "1"}));
}

}  // namespace
}  // namespace kelwise
