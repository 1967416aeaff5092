/*
 * Follows a drill from timing to tempo. A latency offset is found from strums played against
 * clicks. Strum times, less that offset, are tied to planned steps. The step verdicts are scored
 * and turned into a rating and text lines, and each settled round of steps moves the tempo once.
 * ThreeSteps supplies the shared plan, and Heard builds step verdicts directly, so scoring needs
 * no audio.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "listening/drill_score.h"
#include "listening/latency_calibration.h"
#include "listening/step_matcher.h"
#include "practice/practice_log.h"

namespace kelwise {
namespace {

// Steps at 1, 2 and 3 s, a beat of half a second (window ±0.25 s).
std::vector<ExpectedStep> ThreeSteps() {
    std::vector<ExpectedStep> steps;
    for (int i = 0; i < 3; ++i) {
        ExpectedStep step;
        step.number = i + 1;
        step.seconds = 1.0 + i;
        step.beatSeconds = 0.5;
        step.name = "C";
        // Strings 1 to 5 sound 64, 60, 55, 52 and 48, the notes of "x32010"; string 6 is silent.
        step.chord.note = {kNoNote, 64, 60, 55, 52, 48, kNoNote};
        steps.push_back(step);
    }
    return steps;
}

TEST(StepMatcher, AStrumBelongsToTheNearestBeatWithinHalfABeatAfterTheOffset) {
    struct Case {
        double offset;
        double strum;
        int step;
    };
    // The window is the step time plus or minus half of beatSeconds, after the offset is taken
    // from the strum. With offset 0.08, 1.32 becomes 1.24 and lands in step 0, while 1.34 becomes
    // 1.26 and misses. Strums between windows, outside the plan, or NaN give -1.
    const Case cases[] = {
        {0.0, 1.0, 0},   {0.0, 1.24, 0},  {0.0, 0.76, 0},   {0.0, 1.26, -1},  {0.0, 0.74, -1},
        {0.0, 1.6, -1},  {0.0, 1.8, 1},   {0.0, 3.2, 2},    {0.0, 3.3, -1},   {0.0, -5.0, -1},
        {0.08, 1.08, 0}, {0.08, 1.32, 0}, {0.08, 1.34, -1}, {0.08, 0.80, -1}, {0.0, NAN, -1},
    };
    for (const Case& c : cases) {
        const StepMatcher matcher(ThreeSteps(), c.offset);
        EXPECT_EQ(matcher.StepFor(c.strum), c.step) << c.offset << " " << c.strum;
    }
}

TEST(StepMatcher, TheNearestStrumOfAStepStandsAndTimingIsCorrectedByTheOffset) {
    StepMatcher matcher(ThreeSteps(), 0.05);
    EXPECT_EQ(matcher.Offer({1.15, {}}), 0);
    EXPECT_NEAR(matcher.Verdicts()[0].timingMs, 100.0, 1e-9);
    // Timing is strum minus offset minus step time: 1.15 - 0.05 - 1.0 gives +100 ms. 1.25 would
    // give +200 ms, so it is refused, while 1.02 gives -30 ms and takes the step.
    EXPECT_EQ(matcher.Offer({1.25, {}}), -1);  // further from the beat
    EXPECT_EQ(matcher.Offer({1.02, {}}), 0);   // nearer: replaces
    EXPECT_NEAR(matcher.Verdicts()[0].timingMs, -30.0, 1e-9);
    EXPECT_EQ(matcher.Offer({1.6, {}}), -1);  // between the windows
    EXPECT_TRUE(matcher.Verdicts()[0].heard);
    EXPECT_FALSE(matcher.Verdicts()[0].accepted);  // nothing sounded in the levels
    EXPECT_FALSE(matcher.Verdicts()[1].heard);
    // A step is settled once its window (moved by the offset) has closed.
    EXPECT_EQ(matcher.SettledBy(1.29), 0);
    EXPECT_EQ(matcher.SettledBy(1.31), 1);
    EXPECT_EQ(matcher.SettledBy(10.0), 3);
}

TEST(StepMatcher, TheChooserGivesTheChordOfTheStepAnOnsetBelongsTo) {
    const StepMatcher matcher(ThreeSteps(), 0.0);
    // At a rate of 1000 with 0.5 s added, onset 500 lies at 1.0 s (step 0), 1000 at 1.5 s (between
    // windows) and 2400 at 2.9 s (step 2). The pointers returned are the matcher's own stored
    // chords, and a rate of zero yields none.
    const StepChordChooser chooser(matcher, 1000, 0.5);
    EXPECT_EQ(chooser.ChordForOnset(500), &matcher.Steps()[0].chord);  // 1.0 s
    EXPECT_EQ(chooser.ChordForOnset(1000), nullptr);                   // 1.5 s
    EXPECT_EQ(chooser.ChordForOnset(2400), &matcher.Steps()[2].chord);
    const StepChordChooser noRate(matcher, 0);
    EXPECT_EQ(noRate.ChordForOnset(500), nullptr);
}

// The chord is marked heardAnything so that ScoreDrill counts the Missing strings as faults.
StepVerdict Heard(double ms, bool accepted, std::initializer_list<int> missing = {}) {
    StepVerdict verdict;
    verdict.heard = true;
    verdict.accepted = accepted;
    verdict.timingMs = ms;
    verdict.chord.heardAnything = true;
    verdict.chord.accepted = accepted;
    for (int s : missing) {
        verdict.chord.strings[static_cast<std::size_t>(s)].state = StringState::Missing;
    }
    return verdict;
}

TEST(DrillScore, CountsRightWrongStringsAndTimingOverTheHeardSteps) {
    // Timings 10, -30, 20 and 40 over the four heard steps give a mean of 10 ms. The deviations 0,
    // -40, 10 and 30 give a population spread of sqrt(2600 / 4) ≈ 25.5, shown as 25. The unheard
    // step still counts in asked. String 5 is wrong twice and string 2 once, so 5 comes first.
    const std::vector<StepVerdict> verdicts = {
        Heard(10, true),          Heard(-30, false, {5}), StepVerdict{},
        Heard(20, false, {2, 5}), Heard(40, true),
    };
    const DrillScore score = ScoreDrill(verdicts);
    EXPECT_EQ(score.right, 2);
    EXPECT_EQ(score.asked, 5);
    EXPECT_EQ(score.heard, 4);
    EXPECT_EQ(score.wrongStrings, (std::vector<int>{5, 2}));
    EXPECT_DOUBLE_EQ(score.meanMs, 10.0);
    EXPECT_NEAR(score.spreadMs, std::sqrt((0 + 1600 + 100 + 900) / 4.0), 1e-9);
    EXPECT_EQ(score.suggestedRating, suggested_rating::kHard);  // 40 %
    EXPECT_EQ(ScoreLine(score),
              "score: right=2 of=5 mean_ms=10 spread_ms=25 suggested=Hard strings=5,2");
}

TEST(DrillScore, NothingHeardScoresZeroAndSuggestsHard) {
    // Unheard steps count only in asked; with nothing asked at all the rating is still Hard.
    const DrillScore score = ScoreDrill(std::vector<StepVerdict>(4));
    EXPECT_EQ(score.right, 0);
    EXPECT_EQ(score.meanMs, 0.0);
    EXPECT_EQ(ScoreLine(score), "score: right=0 of=4 mean_ms=0 spread_ms=0 suggested=Hard");
    EXPECT_EQ(ScoreLine(ScoreDrill({})),
              "score: right=0 of=0 mean_ms=0 spread_ms=0 suggested=Hard");
}

TEST(DrillScore, TheSuggestionFollowsShareAndTiming) {
    struct Case {
        int right;
        int asked;
        double mean;
        double spread;
        int rating;
    };
    // The cases bound the limits. The Easy share lies above 80 % and at most 90 %; a mean of 60 ms
    // passes and 61 fails; a spread of 80 ms passes and 81 fails. The Medium share lies above 50 %
    // and at most 60 %.
    const Case cases[] = {
        {10, 10, 0, 0, 3}, {9, 10, -60, 80, 3}, {9, 10, 61, 0, 2},
        {9, 10, 0, 81, 2}, {8, 10, 0, 0, 2},    {6, 10, 0, 0, 2},
        {5, 10, 0, 0, 1},  {0, 0, 0, 0, 1},     {0, 10, 0, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SuggestRating(c.right, c.asked, c.mean, c.spread), c.rating)
            << c.right << "/" << c.asked << " " << c.mean << " " << c.spread;
    }
    EXPECT_STREQ(RatingName(3), "Easy");
    EXPECT_STREQ(RatingName(0), "");
}

TEST(DrillScore, TempoRisesAfterAGoodRoundFallsAfterAPoorOneWithinTheBounds) {
    struct Case {
        int right;
        int asked;
        int tempo;
        int next;
    };
    // With step 5 and bounds 60 to 120: 90 % rises to 105, 60 % stays, and 50 % falls to 95. 118 +
    // 5 stops at 120, 62 - 5 stops at 60, and a round with nothing asked leaves the tempo alone.
    const Case cases[] = {
        {9, 10, 100, 105},  {6, 10, 100, 100}, {5, 10, 100, 95},
        {10, 10, 118, 120}, {0, 10, 62, 60},   {0, 0, 100, 100},
    };
    for (const Case& c : cases) {
        DrillScore round;
        round.right = c.right;
        round.asked = c.asked;
        EXPECT_EQ(FollowTempo(c.tempo, round, 5, 60, 120), c.next) << c.right << "/" << c.asked;
    }
}

// Rounds of four steps: a round all right rises, a silent one falls, one between 60 and 90 %
// stays; the bounds hold; a round still being played decides nothing.
TEST(TempoFollower, EachSettledRoundMovesTheTempoOnce) {
    const auto round = [](int right, int heard) {
        std::vector<StepVerdict> verdicts(4);
        for (int i = 0; i < 4; ++i) {
            verdicts[static_cast<std::size_t>(i)].heard = i < heard;
            verdicts[static_cast<std::size_t>(i)].accepted = i < right;
        }
        return verdicts;
    };
    const FollowRule rule{4, 5, 60, 120};
    struct Case {
        int right;
        int heard;
        int tempo;
        int next;
    };
    const Case cases[] = {
        {4, 4, 100, 105},  // all right
        {0, 0, 100, 95},   // silence
        {3, 4, 100, 100},  // 75 %
        {2, 4, 100, 95},   // 50 %: wrong chords count like silence
        {4, 4, 118, 120},  // up to the top only
        {0, 0, 62, 60},    // down to the bottom only
    };
    for (const Case& c : cases) {
        TempoFollower follower(rule);
        // Each case is followed by an all-right round. Settled 3 is too early for the first round,
        // 4 scores it, and 7 is too early for the second.
        std::vector<StepVerdict> verdicts = round(c.right, c.heard);
        const std::vector<StepVerdict> next = round(4, 4);
        verdicts.insert(verdicts.end(), next.begin(), next.end());
        EXPECT_FALSE(follower.NextRound(verdicts, 3, c.tempo).has_value()) << c.right;
        EXPECT_EQ(follower.NextRound(verdicts, 4, c.tempo), c.next) << c.right;
        EXPECT_FALSE(follower.NextRound(verdicts, 7, c.next).has_value()) << c.right;
        EXPECT_EQ(follower.RoundsDone(), 1);
    }

    // Two rounds settled at once are taken one at a time; a partial round at the end never.
    std::vector<StepVerdict> two = round(4, 4);
    const std::vector<StepVerdict> silent = round(0, 0);
    two.insert(two.end(), silent.begin(), silent.end());
    two.resize(10);
    TempoFollower follower(rule);
    // Both rounds are settled at 10, yet each call scores one. 100 rises to 105 on the all-right
    // round, then 105 falls to 100 on the silent one; the third call finds only two of four
    // verdicts.
    EXPECT_EQ(follower.NextRound(two, 10, 100), 105);
    EXPECT_EQ(follower.NextRound(two, 10, 105), 100);
    EXPECT_FALSE(follower.NextRound(two, 10, 100).has_value());
    // Switched on with six steps settled: the first round is past, the second decides.
    TempoFollower late(rule, 6);
    // Steps 0 to 3 are skipped, and the silent round of steps 4 to 7 decides once 8 are settled:
    // 100 falls to 95.
    EXPECT_EQ(late.NextRound(two, 8, 100), 95);
}

// A new plan after a tempo change keeps the verdicts of the steps settled before it.
TEST(StepMatcher, KeepsTheSettledVerdictsOfAnEarlierPlan) {
    StepMatcher earlier(ThreeSteps(), 0.0);
    earlier.Offer({1.05, {}});
    earlier.Offer({2.1, {}});
    std::vector<ExpectedStep> moved = ThreeSteps();
    moved[1].seconds = 1.9;
    moved[2].seconds = 2.8;
    StepMatcher replanned(moved, 0.0);
    // Only step 0's +50 ms verdict is carried over. Step 1 now lies at 1.9 s, so the strum at 2.1
    // is judged afresh and scores +200 ms.
    replanned.KeepSettled(earlier, 1);
    EXPECT_TRUE(replanned.Verdicts()[0].heard);
    EXPECT_NEAR(replanned.Verdicts()[0].timingMs, 50.0, 1e-9);
    EXPECT_FALSE(replanned.Verdicts()[1].heard);  // judged again at its new time
    EXPECT_EQ(replanned.Offer({1.05, {}}), -1);   // the same strum again changes nothing
    EXPECT_EQ(replanned.Offer({2.1, {}}), 1);
    EXPECT_NEAR(replanned.Verdicts()[1].timingMs, 200.0, 1e-9);
    replanned.KeepSettled(earlier, 99);  // never past either plan's steps
    EXPECT_EQ(replanned.Verdicts().size(), 3u);
}

TEST(DrillScore, StepLinesSayWhatWasHeard) {
    ExpectedStep step = ThreeSteps()[0];
    step.name = "Cmaj7";
    step.seconds = 4.0;
    step.number = 3;
    EXPECT_EQ(StepLine(step, StepVerdict{}), "step 3 Cmaj7 at 4.00 s: not heard");
    // 12.4 ms rounds to 12, and positive timings get a plus sign; negative ones keep their minus.
    EXPECT_EQ(StepLine(step, Heard(12.4, true)), "step 3 Cmaj7 at 4.00 s: accepted, +12 ms");
    StepVerdict missing = Heard(-30, false, {2});
    missing.chord.blamedString = 2;
    missing.chord.strings[2].expected = 60;
    EXPECT_EQ(StepLine(step, missing), "step 3 Cmaj7 at 4.00 s: string 2 not heard, -30 ms");
    const ListenScore stored = ToListenScore(ScoreDrill({missing, Heard(10, true)}));
    // Steps at -30 and +10 ms give a mean of -10 and a spread of 20. One right of two is 50 %, so
    // the rating is Hard (1), and string 2 is the one wrong string.
    EXPECT_EQ(stored, (ListenScore{1, 2, -10, 20, 1, {2}}));
}

TEST(LatencyCalibration, TheMedianDelayOfTheStrumsWithOutliersDropped) {
    std::vector<double> clicks;
    // offsetOf indexes clicks by strum, so kCalibrationClicks must be at least eight for the
    // eight-delay lists.
    for (int i = 0; i < kCalibrationClicks; ++i) {
        clicks.push_back(1.0 + 0.75 * i);
    }
    const auto offsetOf = [&](std::vector<double> delays) {
        std::vector<double> strums;
        for (std::size_t i = 0; i < delays.size(); ++i) {
            strums.push_back(clicks[i] + delays[i]);
        }
        return CalibrationOffset(clicks, strums);
    };
    // With or without the 0.30 outlier, the median of the second list is 0.08. Five strums are
    // enough, but three are not.
    EXPECT_NEAR(*offsetOf({0.08, 0.08, 0.08, 0.08, 0.08, 0.08, 0.08, 0.08}), 0.08, 1e-9);
    // A late strum (an outlier) and a jittery hand.
    EXPECT_NEAR(*offsetOf({0.07, 0.09, 0.30, 0.08, 0.085, 0.075, 0.08, 0.08}), 0.08, 1e-9);
    // A strum a little before its click is anticipation.
    EXPECT_NEAR(*offsetOf({-0.02, -0.02, -0.02, -0.02, -0.02}), -0.02, 1e-9);
    // Too few strums, or none: no value.
    EXPECT_FALSE(offsetOf({0.08, 0.08, 0.08}).has_value());
    EXPECT_FALSE(offsetOf({}).has_value());
    // Strums far from every click, or scattered without agreement.
    EXPECT_FALSE(offsetOf({0.5, 0.5, 0.5, 0.5, 0.5}).has_value());
    EXPECT_FALSE(offsetOf({0.0, 0.1, 0.2, 0.3, -0.1, 0.35}).has_value());
    EXPECT_FALSE(CalibrationOffset(clicks, std::vector<double>{NAN, INFINITY}).has_value());
}

}  // namespace
}  // namespace kelwise
