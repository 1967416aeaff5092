/*
 * Tests the progress records through a ManualScheduler clock that is set by hand before each call,
 * so every due check and stored date is exact. Each test starts from an empty profile. The tests
 * cover review scheduling, how one key's records stay apart from another's, practice-day wording,
 * the level picture and the tempo fallbacks.
 */
#include "practice/skill_records.h"

#include <gtest/gtest.h>

#include "base/day_numbers.h"
#include "practice/user_settings.h"
#include "testing/manual_scheduler.h"

namespace kelwise {
namespace {

// A day of December 2026 at the given time.
double At(int day, int hour, int minute = 0) {
    // Day numbers count whole days as 1.0, so adding 0.5 to noon gives the following midnight; the
    // tests rely on this when adding day counts to these values.
    return DayNumber({2026, 12, day, hour, minute, 0, 0});
}

TEST(SkillRecords, ReviewsAreScheduledSevenSevenTwentyOneFortyFiveThenEvery120Days) {
    TDataItem profile;
    ManualScheduler clock;
    clock.SetNow(At(1, 12));
    const std::string key = "1x32010";

    // The first rating of 3 only schedules a review 7 days out (noon of day 1 to noon of day 8);
    // it confirms nothing, so the count stays 0.
    SetSkill(profile, key, 3, clock);
    EXPECT_DOUBLE_EQ(NextReviewDate(profile, key), At(8, 12));
    EXPECT_EQ(ReviewCount(profile, key), 0);
    EXPECT_EQ(GetSkill(profile, key, clock), 3);

    // Each confirmation made while the review is due counts and schedules the next interval.
    const int expectedDays[] = {7, 21, 45, 120, 120};
    double now = At(1, 12);
    for (int i = 0; i < 5; ++i) {
        // Half a day past the review date makes the item due, so it reads as kSkillDue; the first
        // pass, for example, runs at midnight starting day 9.
        now = NextReviewDate(profile, key) + 0.5;
        clock.SetNow(now);
        ASSERT_EQ(GetSkill(profile, key, clock), kSkillDue) << i;
        // The interval comes from the count before this confirmation: count 0 gives 7, count 1
        // gives 21, count 2 gives 45, and counts 3 and 4 both give 120. Together with the first
        // rating this yields 7, 7, 21, 45, 120, 120.
        SetSkill(profile, key, 3, clock);
        EXPECT_EQ(ReviewCount(profile, key), i + 1) << i;
        EXPECT_DOUBLE_EQ(NextReviewDate(profile, key), now + expectedDays[i]) << i;
    }

    // Confirming before the review is due neither counts nor moves the interval on.
    clock.SetNow(now + 1);
    // The item is not due here, so the count stays at 5; the date is still set again from now,
    // with the 120 days that a count of 3 or more gives.
    SetSkill(profile, key, 3, clock);
    EXPECT_EQ(ReviewCount(profile, key), 5);
    EXPECT_DOUBLE_EQ(NextReviewDate(profile, key), now + 1 + 120);
}

TEST(SkillRecords, AnyOtherLevelDropsTheReviewDateAndCountOfThatKeyOnly) {
    TDataItem profile;
    ManualScheduler clock;
    clock.SetNow(At(1, 12));
    SetSkill(profile, "2G*", 3, clock);
    SetSkill(profile, "2G7", 3, clock);
    // The counts are written straight into the variables so that the two keys hold different
    // values.
    profile.SetInt("$RC#2G*", 2);
    profile.SetInt("$RC#2G7", 4);

    SetSkill(profile, "2G*", 1, clock);
    EXPECT_EQ(GetSkill(profile, "2G*", clock), 1);
    EXPECT_DOUBLE_EQ(NextReviewDate(profile, "2G*"), 0);
    EXPECT_EQ(ReviewCount(profile, "2G*"), 0);
    // The key's "*" is part of its name, not a pattern.
    EXPECT_GT(NextReviewDate(profile, "2G7"), 0);
    EXPECT_EQ(ReviewCount(profile, "2G7"), 4);
    // A key with no stored level reads as 0.
    EXPECT_EQ(GetSkill(profile, "never", clock), 0);
}

TEST(SkillRecords, LastPractisedCountsPracticeDaysFromThreeInTheMorning) {
    struct Case {
        double set;  // 0: never set
        double read;
        const char* text;
    };
    const Case cases[] = {
        {0, At(13, 12), "N/A"},
        {At(13, 4), At(13, 23), "today"},
        {At(13, 2), At(13, 4), "yesterday"},  // 2 a.m. still belongs to the day before
        {At(13, 2), At(13, 2, 30), "today"},
        {At(12, 23), At(13, 12), "yesterday"},
        {At(10, 12), At(13, 12), "3 days ago"},
        {At(13, 12), At(14, 2, 59), "today"},
    };
    for (const Case& c : cases) {
        TDataItem profile;
        ManualScheduler clock;
        if (c.set > 0) {
            clock.SetNow(c.set);
            // Level 2 sets only the last-set date; no review date is involved.
            SetSkill(profile, "k", 2, clock);
        }
        clock.SetNow(c.read);
        EXPECT_EQ(LastPractised(profile, "k", clock), c.text) << c.text;
    }
    TDataItem profile;
    ManualScheduler clock;
    // The variable name is written with "K" while the key is read as "k", so names match
    // regardless of letter case. A date of 1e300 lies outside any plausible range, so its practice
    // day is 0 and the text is "N/A".
    profile.SetString("REAL#$LD#K", "1e300");
    EXPECT_EQ(LastPractised(profile, "k", clock), "N/A");
}

TEST(SkillRecords, SkillImageShowsTheLevelAndNamesTheKey) {
    TDataItem profile;
    ManualScheduler clock;
    clock.SetNow(At(1, 12));
    // The quote inside the key must come out as &quot; in the alt text; level 4 selects
    // "ChordSkill4".
    SetSkill(profile, "1x\"y", 4, clock);
    EXPECT_EQ(SkillImage(profile, "1x\"y", clock),
              "<img border=0 src=\"ChordSkill4\" Height=11 Width=11 transp align=middle "
              "alt=\"1x&quot;y\">");
}

TEST(SkillRecords, ItemTempoFallsBackToTheDefaultTempoAndThenTo90) {
    TDataItem profile;
    EXPECT_EQ(GetItemTempo(profile, "k"), 90);  // no default tempo stored: 0 < 30
    Set(profile, setting::kDefaultTempo, 72);
    EXPECT_EQ(GetItemTempo(profile, "k"), 72);
    SetItemTempo(profile, "k", 120);
    // "K" finds the tempo stored under "k".
    EXPECT_EQ(GetItemTempo(profile, "K"), 120);
    // 12 is below 30, so the result is 90 rather than the default tempo of 72.
    SetItemTempo(profile, "k", 12);
    EXPECT_EQ(GetItemTempo(profile, "k"), 90);
}

}  // namespace
}  // namespace kelwise
