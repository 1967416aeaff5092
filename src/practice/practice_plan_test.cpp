#include "practice/practice_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "base/day_numbers.h"
#include "base/html_text.h"
#include "base/text_util.h"
#include "practice/chord_groups.h"
#include "practice/dax_user.h"
#include "practice/practice_log.h"
#include "practice/progression_link.h"
#include "practice/progression_records.h"
#include "practice/skill_records.h"
#include "practice/skill_snapshot.h"
#include "practice/user_settings.h"
#include "testing/manual_scheduler.h"

namespace kelwise {
namespace {

// A day of December 2026 at the given time.
double At(int day, int hour, int minute = 0) {
    return DayNumber({2026, 12, day, hour, minute, 0, 0});
}

// At 60 beats a minute a drill of q questions takes 4q + 4 seconds: 74 questions are five
// minutes.
constexpr int kFiveMinutes = 74;

// Three pairs of the hundred, "A"+"B", "C"+"D" and "E"+"F": each chord's finger training drill
// and the pair's group drill.
std::vector<PlanDrill> ThreePairs() {
    std::vector<PlanDrill> drills;
    const char* chords[] = {"A", "B", "C", "D", "E", "F"};
    for (int pair = 0; pair < 3; ++pair) {
        for (int i = 0; i < 2; ++i) {
            const std::string name = chords[pair * 2 + i];
            drills.push_back(
                {"1" + name, "ChordDrill@1" + name, {name}, name, kFiveMinutes, pair, -1});
        }
        const std::string key = std::string("1") + chords[pair * 2] + "," + chords[pair * 2 + 1];
        drills.push_back({key, "ChordDrillX@1" + key, {}, "", kFiveMinutes, pair, pair});
    }
    return drills;
}

class PlanTest : public ::testing::Test {
  protected:
    PlanTest() : catalogue(ThreePairs()), planner(catalogue) {
        Set(user, setting::kDefaultTempo, 60);
    }

    void Rate(std::string_view key, int level, double when) {
        clock.SetNow(when);
        SetSkill(user, key, level, clock);
    }

    // The plan at `when` as "key reason" pairs.
    std::vector<std::string> PlanAt(double when, int minutes = 30) {
        clock.SetNow(when);
        const SkillSnapshot skills(user, clock);
        std::vector<std::string> lines;
        for (const PlanItem& item : planner.Plan(user, skills, log, minutes)) {
            lines.push_back(item.drill->key + " " + std::string(PlanReasonName(item.reason)));
        }
        return lines;
    }

    TDAXUser user;
    ManualScheduler clock;
    PracticeLog log;
    std::vector<PlanDrill> catalogue;
    PracticePlanner planner;
};

using Lines = std::vector<std::string>;

TEST_F(PlanTest, DueReviewsComeFirstThenHardThenMediumThenTheNextNewPair) {
    // Reviews fall due a week after an "Easy"; D's review is older than A's.
    Rate("1A", 3, At(2, 12));
    Rate("1D", 3, At(1, 12));
    // Hard and Medium go least recently rated first.
    Rate("1B", 1, At(10, 9));
    Rate("1C", 1, At(9, 9));
    Rate("1A,B", 2, At(11, 9));
    // Not due, mastered, and drills the page does not offer stay out.
    Rate("1C,D", 3, At(11, 9));
    Rate("1E", 4, At(11, 9));
    Rate("1Z", 1, At(11, 9));
    EXPECT_EQ(PlanAt(At(13, 12)), (Lines{"1D due", "1A due", "1C hard", "1B hard", "1A,B medium"}));
    // E was rated, so the third pair is practised too: no pair is new any more.
    EXPECT_EQ(PlanAt(At(13, 12), 10), (Lines{"1D due", "1A due"}));
}

TEST_F(PlanTest, AnEmptyProfileStartsWithTheFirstPairsInPageOrder) {
    EXPECT_EQ(PlanAt(At(13, 12), 10), (Lines{"1A,B new", "1C,D new"}));
    // A logged run marks its pair practised even before it was rated.
    PracticeEntry run;
    run.when = At(12, 12);
    run.key = "1C";
    run.seconds = 290;
    log.Append(run);
    EXPECT_EQ(PlanAt(At(13, 12), 10), (Lines{"1A,B new", "1E,F new"}));
}

TEST_F(PlanTest, DrillsAreTakenInOrderWhileTheyFitTheSessionLength) {
    struct Case {
        const char* name;
        int minutes;
        std::vector<int> questions;  // of the three group drills
        std::size_t planned;
    };
    const Case cases[] = {
        {"two five-minute drills fill ten minutes", 10, {74, 74, 74}, 2},
        {"and all three fit twenty", 20, {74, 74, 74}, 3},
        {"a drill longer than the session still goes in first", 10, {300, 10, 10}, 1},
        {"a drill that does not fit ends the plan", 10, {74, 140, 10}, 1},
        {"one second too long", 10, {74, 75, 10}, 1},
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < 3; ++i) {
            catalogue[i * 3 + 2].questions = c.questions[i];
        }
        clock.SetNow(At(13, 12));
        const SkillSnapshot skills(user, clock);
        EXPECT_EQ(planner.Plan(user, skills, log, c.minutes).size(), c.planned) << c.name;
    }
}

TEST_F(PlanTest, ADrillsLoggedRunsSetItsDurationElseItsQuestionsAndTempo) {
    const PlanDrill& drill = catalogue[2];
    EXPECT_EQ(planner.ExpectedSeconds(drill, user, {}), 300);
    SetItemTempo(user, drill.key, 120);
    EXPECT_EQ(planner.ExpectedSeconds(drill, user, {}), 150);
    // Questions are repeated: no drill is expected to be shorter than a typical run.
    PlanDrill brief = drill;
    brief.questions = 10;
    EXPECT_EQ(planner.ExpectedSeconds(brief, user, {}), 150);
    for (int seconds : {100, 0, 900, 200}) {
        PracticeEntry run;
        run.when = At(12, 12);
        run.key = drill.key;
        run.seconds = seconds;
        log.Append(run);
    }
    // The median of the runs that played; a run without time does not count.
    EXPECT_EQ(planner.ExpectedSeconds(drill, user, TypicalSeconds(log)), 200);
}

TEST_F(PlanTest, AReviewIsDueOnlyOnceItsDateHasPassed) {
    Rate("1A", 3, At(1, 12));  // due on the 8th at noon
    struct Case {
        double when;
        bool due;
        int withinAWeek;
    };
    const Case cases[] = {
        {At(8, 11, 59), false, 1},
        {At(8, 12), false, 1},
        {At(8, 12, 1), true, 0},
        {At(1, 11, 59), false, 0},  // a clock set back: further away than a week
    };
    for (const Case& c : cases) {
        const Lines plan = PlanAt(c.when, 10);
        EXPECT_EQ(!plan.empty() && plan[0] == "1A due", c.due) << c.when;
        // The plan reads the records as the knowledge map does.
        EXPECT_EQ(c.due, IsDue(user, "1A", clock)) << c.when;
        EXPECT_EQ(ReviewsDueWithin(SkillSnapshot(user, clock), clock, 7), c.withinAWeek) << c.when;
    }
}

TEST_F(PlanTest, ARatingChangesThePlan) {
    Rate("1A", 3, At(1, 12));
    EXPECT_EQ(PlanAt(At(13, 12), 10), (Lines{"1A due", "1C,D new"}));
    // Confirmed "Easy": the next review is three weeks away.
    Rate("1A", 3, At(13, 12));
    EXPECT_EQ(PlanAt(At(13, 13), 10), (Lines{"1C,D new", "1E,F new"}));
    // A new pair rated Hard comes back as hard, and the pair after it is the new one.
    Rate("1C,D", 1, At(13, 14));
    EXPECT_EQ(PlanAt(At(13, 15), 10), (Lines{"1C,D hard", "1E,F new"}));
    // The chosen length is the profile's; anything else reads as twenty minutes.
    EXPECT_EQ(SessionMinutes(user), 20);
    SetSessionMinutes(user, 30);
    SetSessionMinutes(user, 25);
    EXPECT_EQ(SessionMinutes(user), 30);
    user.SetInt("$PLANMIN", 7);
    EXPECT_EQ(SessionMinutes(user), 20);
}

// Progressions the user rated are planned with the page's drills: a due review among the due
// ones, with a link that plays it again as it was last played (or as its key says).
TEST_F(PlanTest, ProgressionReviewsArePlannedWithTheOthersAndLinkToTheirProgression) {
    const auto keyOf = [](const char* link) {
        return ProgressionSkillKey(*ParseProgressionLink(link));
    };
    const std::string played =
        "Progression@Chords=ii7 V7 Imaj7;Key=Bb;Beats=2;MM=60;MMEnd=70;"
        "MMStep=5;Voicings=archive;Form=written;";
    const std::string twoFiveOne = keyOf(played.c_str());
    const std::string blues = keyOf("Chords=I7 IV7 I7 I7 IV7 IV7 I7 I7 V7 IV7 I7 V7;Key=A;");
    Rate(twoFiveOne, 3, At(1, 12));  // due since the 8th
    StoreProgressionLink(user, twoFiveOne, played);
    Rate(blues, 3, At(3, 12));  // due since the 10th; no link kept
    Rate("1A", 3, At(2, 12));   // due since the 9th
    Rate("PROG:0:nosuchtype@C", 3, At(1, 9));
    Rate(keyOf("Chords=I IV V;Key=G;"), 3, At(12, 9));  // not due yet

    clock.SetNow(At(13, 12));
    const SkillSnapshot skills(user, clock);
    std::vector<PlanDrill> all = ThreePairs();
    std::ranges::move(ProgressionPlanDrills(user, skills), std::back_inserter(all));
    const PracticePlanner withProgressions(all);
    const std::vector<PlanItem> plan = withProgressions.Plan(user, skills, log, 60);
    std::vector<std::string> lines;
    for (const PlanItem& item : plan) {
        const PlanDrill& drill = *item.drill;
        lines.push_back((drill.chords.empty() ? drill.key : drill.chords) + " " +
                        std::string(PlanReasonName(item.reason)));
    }
    ASSERT_EQ(lines,
              (Lines{"Cm7 F7 Bbmaj7 in Bb due", "A due",
                     "A7 D7 A7 A7 D7 D7 A7 A7 E7 D7 A7 E7 in A due", "1C,D new", "1E,F new"}));
    // The review plays what was played; without a kept link, the key's chords in its key.
    EXPECT_EQ(plan[0].drill->link, played);
    const Parsed<ProgressionLink> rebuilt = ParseProgressionLink(plan[2].drill->link);
    ASSERT_TRUE(rebuilt.ok()) << plan[2].drill->link;
    EXPECT_EQ(UpperCase(ProgressionSkillKey(*rebuilt)), UpperCase(blues));
    EXPECT_EQ(rebuilt->mm, 0);  // at the tempo the record keeps
    // A kept link that no longer plays this progression is not offered for it.
    StoreProgressionLink(user, twoFiveOne, "Progression@Chords=I IV V;Key=G;");
    const std::vector<PlanDrill> again = ProgressionPlanDrills(user, skills);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(UpperCase(ProgressionSkillKey(*ParseProgressionLink(again[0].link))),
              UpperCase(twoFiveOne));
}

TEST(PlanCatalogue, OffersTheHundredsDrillsWithTheLinksAndKeysOfTheirPage) {
    TDAXUser user;
    ManualScheduler clock;
    TGroups groups;
    groups.LoadForProfile(user);
    groups.NumberChords();
    const std::vector<PlanDrill> catalogue = PlanCatalogue(groups);
    EXPECT_EQ(catalogue.front().chords, "chord 1");
    EXPECT_EQ(catalogue[6].chords, "chords 1 and 2");
    GroupPageContext context{user, clock};
    const std::string page = groups.Page(false, context);
    int pairs = 0;
    for (const PlanDrill& drill : catalogue) {
        // The same link the page has, with the picture of the key its rating is stored under.
        const std::string link = "<a href=\"" + HtmlAttributeText(drill.link) + "\">" +
                                 SkillImage(user, drill.key, clock);
        EXPECT_NE(page.find(link), std::string::npos) << drill.link;
        EXPECT_GT(drill.questions, 0);
        EXPECT_TRUE(drill.chords.starts_with("chord")) << drill.chords;
        if (drill.pair >= 0) {
            EXPECT_EQ(drill.pair, pairs++);
            EXPECT_EQ(drill.link.substr(0, 13), "ChordDrillX@1");
        }
    }
    EXPECT_EQ(pairs, 50);
}

}  // namespace
}  // namespace kelwise
