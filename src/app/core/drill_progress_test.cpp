/*
 * Checks ReadProgress against clocks worked out by hand, for single-step drills and
 * question/answer pairs, and checks the exact status texts. Each case starts from a 32-step 4/4
 * clock at 120, where one step lasts 2000 ms.
 */
#include "app/core/drill_progress.h"

#include <gtest/gtest.h>

namespace kelwise {
namespace {

TEST(DrillProgress, QuestionAndTimeLeftOfSingleAndPairDrills) {
    // 4/4 at 120: a bar lasts 2 s.
    ClockProgress single{.stepIndex = 0, .stepCount = 32, .tempo = 120};
    // The pair cases start from the same clock with the cycle on, at its first state.
    ClockProgress pairs = single;
    pairs.cycleEnabled = true;
    pairs.cycleState = 1;
    struct Case {
        const char* what;
        ClockProgress clock;
        int question;
        int questions;
        std::int64_t msLeft;
    };
    // Copies a clock and applies one change to the copy, so each case differs from its base only
    // where it says.
    auto with = [](ClockProgress c, auto change) {
        change(c);
        return c;
    };
    // Worked numbers: double time makes 32 × 4000 = 128000. For "3/4 at 60", 32 × 3000 = 96000. In
    // "its answer", state 2 leaves 3 plays of this pair and 60 of the rest, so 63. In "answer
    // shown", state 6 leaves 1 + 60 = 61. With both doubles, 16 pairs × 8 plays give 128.
    const Case cases[] = {
        {"first single", single, 1, 32, 64000},
        {"last single", with(single, [](auto& c) { c.stepIndex = 31; }), 32, 32, 2000},
        {"double time", with(single, [](auto& c) { c.doubleTime = true; }), 1, 32, 128000},
        {"3/4 at 60", with(single, [](auto& c) { c.beatsPerBar = 3, c.tempo = 60; }), 1, 32, 96000},
        // 16 pairs of four plays each: question, answer, question, answer.
        {"first pair", pairs, 1, 16, 64 * 2000},
        {"its answer", with(pairs, [](auto& c) { c.stepIndex = 1, c.cycleState = 2; }), 1, 16,
         63 * 2000},
        {"answer shown", with(pairs, [](auto& c) { c.stepIndex = 1, c.cycleState = 6; }), 1, 16,
         61 * 2000},
        {"doubles", with(pairs, [](auto& c) { c.doubleQuestion = c.doubleAnswer = true; }), 1, 16,
         128 * 2000},
        {"double question's repeat",
         with(pairs, [](auto& c) { c.doubleQuestion = true, c.cycleState = 5, c.stepIndex = 30; }),
         16, 16, 2 * 2000},
        {"last pair's last play", with(pairs, [](auto& c) { c.stepIndex = 31, c.cycleState = 6; }),
         16, 16, 2000},
        // A clock without a sequence or tempo still says something sensible.
        {"empty", ClockProgress{.stepCount = 0, .tempo = 0}, 1, 1, 0},
    };
    // The trace names the failing case by its label.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DrillProgress p = ReadProgress(c.clock);
        EXPECT_EQ(p.question, c.question);
        EXPECT_EQ(p.questions, c.questions);
        EXPECT_EQ(p.msLeft, c.msLeft);
    }
}

TEST(DrillProgress, Texts) {
    // 65000 ms rounds to 65 s and shows as 1:05. A single millisecond still shows as 0:01.
    EXPECT_EQ(ProgressText({3, 32, 65000}), "Question 3 of 32 \xC2\xB7 1:05 left");
    EXPECT_EQ(ProgressText({1, 16, 200000}), "Question 1 of 16 \xC2\xB7 3:20 left");
    EXPECT_EQ(ProgressText({1, 16, 1}), "Question 1 of 16 \xC2\xB7 0:01 left");
    // One millisecond above the countdown gives no text.
    EXPECT_EQ(RatingCountdownText(15001), "");
    EXPECT_EQ(RatingCountdownText(15000),
              "This page closes in 15 s: rate the drill (1\xE2\x80\x93"
              "4), repeat it (R) or exit (X)");
    EXPECT_NE(RatingCountdownText(1).find("closes in 1 s"), std::string::npos);
}

}  // namespace
}  // namespace kelwise
