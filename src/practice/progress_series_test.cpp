/*
 * Checks ComputeProgressSeries against a small hand-made log whose minutes, week totals, levels
 * and tempo points can be traced by hand. It also checks the replayed review levels against what
 * the stored skill records report for the same ratings.
 */
#include "practice/progress_series.h"

#include <gtest/gtest.h>

#include "base/day_numbers.h"
#include "practice/practice_log.h"
#include "practice/skill_records.h"
#include "testing/manual_scheduler.h"

namespace kelwise {
namespace {

// A day number in December 2026 at a whole hour, so runs can be placed on either side of the 3
// a.m. change of practice day.
double At(int day, int hour) {
    return DayNumber({2026, 12, day, hour, 0, 0, 0});
}

// A logged run; a rating of 0 adds minutes and a tempo point but is left out of the level counts,
// which replay only ratings above 0.
PracticeEntry RunOf(double when, std::string key, int seconds, int rating, int tempo) {
    PracticeEntry entry;
    entry.when = when;
    entry.key = std::move(key);
    entry.seconds = seconds;
    entry.rating = rating;
    entry.tempoEnd = tempo;
    return entry;
}

TEST(ProgressSeries, CalendarWeeksLevelsAndTemposFromAKnownLog) {
    PracticeLog log;
    log.Append(RunOf(At(1, 20), "1a", 90, 1, 60));   // two weeks ago
    log.Append(RunOf(At(8, 20), "1a", 120, 2, 70));  // last week
    log.Append(RunOf(At(8, 21), "2b", 60, 3, 80));
    log.Append(RunOf(At(13, 2), "1a", 300, 0, 75));    // 2 a.m.: still the 12th
    log.Append(RunOf(At(14, 9), "1a", 600, 4, 90));    // today
    log.Append(RunOf(At(20, 9), "1a", 6000, 4, 200));  // after today: a clock set back
    const int today = PracticeDayOf(At(14, 12));
    // Three weeks ending today, with only the most practised drill's tempo line kept: "1a" has
    // four runs up to today and "2b" has one.
    const ProgressSeries series = ComputeProgressSeries(log, today, 3, 1);

    ASSERT_EQ(series.minutesPerDay.size(), 21U);
    EXPECT_EQ(series.firstDay, today - 20);
    const auto minutesOn = [&](int day) {
        return series
            .minutesPerDay[static_cast<std::size_t>(PracticeDayOf(At(day, 12)) - series.firstDay)];
    };
    EXPECT_EQ(minutesOn(1), 2);  // 90 s rounds to 2
    EXPECT_EQ(minutesOn(8), 3);
    // The 2 a.m. run of 300 s lands on the 12th as 5 minutes, and the 13th stays empty.
    EXPECT_EQ(minutesOn(12), 5);
    EXPECT_EQ(minutesOn(13), 0);
    // Today's 600 s gives 10 minutes; weeks add seconds before rounding, so the last week's 120 +
    // 60 + 300 + 600 = 1080 s gives 18.
    EXPECT_EQ(minutesOn(14), 10);
    // Weeks end today: 24 Nov..30 Nov, 1..7 Dec, 8..14 Dec.
    EXPECT_EQ(series.minutesPerWeek, (std::vector<int>{0, 2, 18}));
    using Levels = std::array<int, kProgressLevels>;
    // No rating falls in the first week; by the second week's end, 1a's Hard counts once. In the
    // last week, 1a's latest rating is 4, which counts as Mastered, and 2b's Easy counts as Easy
    // because its review is not yet due at the week's end.
    EXPECT_EQ(series.levelsPerWeek[0], (Levels{0, 0, 0, 0, 0}));
    EXPECT_EQ(series.levelsPerWeek[1], (Levels{1, 0, 0, 0, 0}));
    EXPECT_EQ(series.levelsPerWeek[2], (Levels{0, 0, 1, 1, 0}));
    ASSERT_EQ(series.tempos.size(), 1U);
    EXPECT_EQ(series.tempos[0].key, "1a");
    // The run after today is left out of both the run count and the points, so the last point is
    // today's.
    EXPECT_EQ(series.tempos[0].runs, 4);
    EXPECT_EQ(series.tempos[0].points.back(), (std::pair<double, int>{At(14, 9), 90}));

    // An empty log still gives the default 26 weeks of zero days and no tempo lines.
    const ProgressSeries empty = ComputeProgressSeries(PracticeLog(), today);
    EXPECT_EQ(empty.minutesPerDay.size(), 26U * 7);
    EXPECT_TRUE(empty.tempos.empty());
}

// The level chart's "due" replays the review rules from the logged ratings; the stored records,
// given the same ratings, are the judge of when a review falls due.
TEST(ProgressSeries, DueReviewsReplayTheStoredReviewRules) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, int>> ratings;  // when, rating
    };
    // Each case rates 1a at the given times into both a log and a profile's skill records. The
    // expected level is whatever GetSkill reports for those records at the end of the last week.
    const std::vector<Case> cases = {
        {"easy once, a week passes", {{At(1, 20), 3}}},
        {"easy once, not a week yet", {{At(28, 20), 3}}},
        {"easy again before it fell due", {{At(1, 20), 3}, {At(5, 9), 3}}},
        {"reviews confirmed twice: three weeks", {{At(1, 20), 3}, {At(9, 9), 3}, {At(17, 9), 3}}},
        {"a review rated Hard drops it", {{At(1, 20), 3}, {At(9, 9), 1}}},
        {"Medium, then Easy", {{At(2, 20), 2}, {At(3, 9), 3}}},
    };
    // Five weeks ending 31 December; only the last week's counts are compared.
    const int today = PracticeDayOf(At(31, 12));
    // The last week ends when 1 January's practice day begins.
    const double weekEnd = At(1, 3) + 31;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PracticeLog log;
        TDataItem profile;
        ManualScheduler clock;
        for (const auto& [when, rating] : c.ratings) {
            log.Append(RunOf(when, "1a", 60, rating, 90));
            clock.SetNow(when);
            SetSkill(profile, "1a", rating, clock);
        }
        // Just before the week's end, so the stored records are read at the same moment the replay
        // judges.
        clock.SetNow(weekEnd - 1e-4);
        const ProgressSeries series = ComputeProgressSeries(log, today, 5, 1);
        const int stored = GetSkill(profile, "1a", clock);
        std::array<int, kProgressLevels> expected{};
        // A stored due skill maps to kLevelDue and any other rating r to level r - 1, matching
        // ReplayedSkill::LevelAt.
        expected[static_cast<std::size_t>(stored == kSkillDue ? kLevelDue : stored - 1)] = 1;
        EXPECT_EQ(series.levelsPerWeek.back(), expected);
    }
}

}  // namespace
}  // namespace kelwise
