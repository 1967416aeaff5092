/*
 * Tests BeatClock by ticking it, then checking State through Lock() and the commands a
 * CommandRecorder caught as the notification target. The fixture adds numbered two-note steps and
 * ticks a given number of times. With the default metre of four sub-beats, four beats and one bar,
 * a step lasts 16 ticks. The cases cover metre, double time, the end of the sequence, free
 * running, step tempos, reset, the question/answer orders, tempo points, cell decoding, grid
 * bounds, capacity, the test sequence, the channel setters and a missing target.
 */
#include "playback/beat_clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "base/command_codes.h"
#include "playback/playback_test_support.h"

namespace kelwise {
namespace {

using testing::Command;
using testing::CommandRecorder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Packs each note into one char, the form AddStep takes.
std::string Notes(std::initializer_list<int> notes) {
    std::string text;
    for (int n : notes) {
        text += static_cast<char>(n);
    }
    return text;
}

class BeatClockTest : public ::testing::Test {
  protected:
    void AddSteps(int count) {
        for (int i = 0; i < count; ++i) {
            // Step i gets notes 40+i and 47+i, atom i, kind 1 and no tempo of its own.
            clock.AddStep(Notes({40 + i, 47 + i}), i, 1);
        }
    }
    void TickTimes(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Tick();
        }
    }
    // The temporary Access holds the lock only until the end of this expression.
    int StepIndex() { return clock.Lock()->stepIndex; }

    CommandRecorder commands;
    // `commands` is declared first, so it is built before the clock and destroyed after it.
    BeatClock clock{&commands};
};

TEST_F(BeatClockTest, DefaultMetreTakesSixteenTicksPerStepWithFourBeatPositions) {
    AddSteps(3);
    // Positions are posted on ticks 1, 5, 9 and 13. Tick 16 ends the bar and moves to step 1,
    // whose notes are 41 and 48.
    TickTimes(15);
    EXPECT_EQ(StepIndex(), 0);
    EXPECT_THAT(commands.ArgumentsOf(CommandCode::BeatPosition), ElementsAre(400, 401, 402, 403));
    EXPECT_TRUE(commands.ArgumentsOf(CommandCode::StepChanged).empty());
    clock.Tick();
    EXPECT_EQ(StepIndex(), 1);
    EXPECT_EQ(commands.ArgumentsOf(CommandCode::StepChanged).size(), 1u);
    EXPECT_EQ(clock.CurrentNotes().Str(), Notes({41, 48}));
}

TEST_F(BeatClockTest, DoubleTimePlaysEachStepTwiceAndCountsEightBeats) {
    AddSteps(3);
    clock.SetDoubleTime(true);
    // In double time a step takes 32 ticks: eight beat positions over two passes.
    TickTimes(31);
    EXPECT_EQ(StepIndex(), 0);
    clock.Tick();
    EXPECT_EQ(StepIndex(), 1);
    EXPECT_THAT(commands.ArgumentsOf(CommandCode::BeatPosition),
                ElementsAre(10800, 10801, 10802, 10803, 10804, 10805, 10806, 10807));
}

TEST_F(BeatClockTest, BarsPerStepAndShortBarsChangeTheStepLength) {
    AddSteps(3);
    // Two bars of three beats of three sub-beats make 18 ticks per step.
    clock.SetMetre(2, 3, 3);  // two bars of three beats of three sub-beats
    TickTimes(17);
    EXPECT_EQ(StepIndex(), 0);
    clock.Tick();
    EXPECT_EQ(StepIndex(), 1);
    EXPECT_THAT(commands.ArgumentsOf(CommandCode::BeatPosition),
                ElementsAre(300, 301, 302, 300, 301, 302));
}

TEST_F(BeatClockTest, SequenceEndStopsOnStepZeroAfterPostingTheEnd) {
    AddSteps(3);
    // 48 ticks are three steps: changes to steps 1 and 2, then the wrap and stop. The filter keeps
    // only zero-argument positions, because normal ones are 400 and up.
    TickTimes(48);
    auto s = clock.Lock();
    EXPECT_TRUE(s->stopped);
    EXPECT_EQ(s->stepIndex, 0);
    std::vector<Command> steps;
    for (const Command& c : commands.Commands()) {
        if (c.code != CommandCode::BeatPosition || c.argument == 0) {
            steps.push_back(c);
        }
    }
    EXPECT_THAT(steps, ElementsAre(Command{CommandCode::StepChanged, 0},
                                   Command{CommandCode::StepChanged, 0},
                                   Command{CommandCode::BeatPosition, 0}));
    // The chord stays the last step's.
    EXPECT_EQ(s->currentNotes.Str(), Notes({42, 49}));
}

TEST_F(BeatClockTest, FreeRunningWrapsForever) {
    AddSteps(2);
    clock.Lock()->freeRunning = true;
    // 80 ticks are five advances over two steps: 1, 0, 1, 0, 1. Each one posts a step change,
    // because the clock never stops.
    TickTimes(16 * 5);
    EXPECT_FALSE(clock.Lock()->stopped);
    EXPECT_EQ(StepIndex(), 1);
    EXPECT_EQ(commands.ArgumentsOf(CommandCode::StepChanged).size(), 5u);
}

TEST_F(BeatClockTest, AStepWithATempoChangesThePaceAsItBegins) {
    // Only the tempos of steps 1 and 3 are ever applied. The pace is read without the lock, as it
    // stood when Tick released it.
    clock.SetTempo(60);
    clock.AddStep(Notes({40}), 0, 1);
    clock.AddStep(Notes({41}), 1, 1, 65);
    clock.AddStep(Notes({42}), 2, 1);
    clock.AddStep(Notes({43}), 0, 1, 70);
    TickTimes(15);
    EXPECT_EQ(clock.CurrentPace().tempo, 60);
    clock.Tick();  // step 1 begins
    EXPECT_EQ(clock.CurrentPace().tempo, 65);
    TickTimes(16);  // a step without a tempo keeps the pace
    EXPECT_EQ(clock.CurrentPace().tempo, 65);
    TickTimes(16);
    EXPECT_EQ(clock.CurrentPace().tempo, 70);
    TickTimes(16);  // the end of the sequence changes nothing
    EXPECT_TRUE(clock.Lock()->stopped);
    EXPECT_EQ(clock.CurrentPace().tempo, 70);
}

TEST_F(BeatClockTest, ResetStartsAgainAndMakesTempoZeroSixty) {
    AddSteps(1);
    // With one step, 16 ticks reach the end and stop the clock.
    TickTimes(16);
    ASSERT_TRUE(clock.Lock()->stopped);
    clock.SetTempo(0);
    clock.Reset();
    auto s = clock.Lock();
    EXPECT_FALSE(s->stopped);
    EXPECT_EQ(s->tempo, 60);
    EXPECT_EQ(s->stepIndex + s->bar + s->beat + s->subStep + s->secondPass, 0);
}

// Step indices visited, one per step advance, from step 0 in cycle state 1.
std::vector<int> CycleWalk(bool doubleQuestion, bool doubleAnswer, int advances) {
    BeatClock clock;
    for (int i = 0; i < 20; ++i) {
        clock.AddStep("x", i, 1);
    }
    {
        auto s = clock.Lock();
        s->cycleEnabled = true;
        s->cycleState = 1;
        s->doubleQuestion = doubleQuestion;
        s->doubleAnswer = doubleAnswer;
        // One sub-beat per beat and one beat per bar make each tick a step advance. With no
        // target, nothing is posted.
        s->subStepsPerBeat = 1;
        s->beatsPerBar = 1;
    }
    std::vector<int> visited;
    for (int i = 0; i < advances; ++i) {
        clock.Tick();
        visited.push_back(clock.Lock()->stepIndex);
    }
    return visited;
}

TEST(BeatClockCycle, QuestionAnswerOrders) {
    struct Case {
        bool doubleQuestion;
        bool doubleAnswer;
        std::vector<int> expected;
    };
    // For example, with doubleAnswer only, states 1, 2, 5, 6, 7 and 8 give 1, 0, 1, 0, 1, 2 before
    // the next pair, 2 and 3.
    const Case cases[] = {
        {false, false, {1, 0, 1, 2, 3, 2, 3, 4}},
        {true, false, {1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 4}},
        {false, true, {1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 4}},
        {true, true, {1, 0, 1, 0, 1, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(
            CycleWalk(c.doubleQuestion, c.doubleAnswer, static_cast<int>(c.expected.size())),
            ElementsAreArray(c.expected))
            << "doubleQuestion=" << c.doubleQuestion << " doubleAnswer=" << c.doubleAnswer;
    }
}

TEST_F(BeatClockTest, CycleStateZeroRepeatsTheSameStep) {
    AddSteps(3);
    {
        auto s = clock.Lock();
        s->cycleEnabled = true;
        // State 0 never moves the index, so 160 ticks never reach the end.
        s->cycleState = 0;
    }
    TickTimes(16 * 10);
    EXPECT_EQ(StepIndex(), 0);
    EXPECT_FALSE(clock.Lock()->stopped);
}

TEST_F(BeatClockTest, CycleBeforeTheFirstStepPlaysNothingInsteadOfReadingOutside) {
    AddSteps(2);
    {
        auto s = clock.Lock();
        s->cycleEnabled = true;
        // Stepping back from 0 gives index -1. That is below stepCount, so it is not an end, and
        // the bounds checks leave the notes empty.
        s->cycleState = 2;  // steps back from step 0
    }
    TickTimes(16);
    EXPECT_EQ(StepIndex(), -1);
    EXPECT_TRUE(clock.CurrentNotes().empty());
}

TEST_F(BeatClockTest, TempoPointEveryFourSteps) {
    AddSteps(9);
    // With the default of every four steps, advances to steps 1 to 8 post at 4 and 8.
    clock.Lock()->tempoNotify = true;
    TickTimes(16 * 8);
    EXPECT_EQ(commands.ArgumentsOf(CommandCode::TempoPoint).size(), 2u);  // steps 4 and 8
    clock.Lock()->tempoNotifyEvery = 0;  // never, rather than a division by zero
    TickTimes(16);
    EXPECT_EQ(commands.ArgumentsOf(CommandCode::TempoPoint).size(), 2u);
}

TEST_F(BeatClockTest, CellFlagsFollowTheCellValue) {
    struct Case {
        std::uint8_t value;
        bool strike, release, up;
    };
    // 2 has a low bit set, so it is a strike. 12 has bit 4 within the low three bits, so it is a
    // strike and an up-stroke. Only 8 is a release.
    const Case cases[] = {{0, false, false, false}, {1, true, false, false},
                          {2, true, false, false},  {4, true, false, true},
                          {8, false, true, false},  {12, true, false, true}};
    for (const Case& c : cases) {
        {
            auto s = clock.Lock();
            s->beat = 2;
            s->subStep = 3;
            // Cell index = beat * 4 + subStep = 11.
            s->cells[5][2 * 4 + 3] = c.value;
        }
        const CellFlags flags = clock.CellAt(5);
        EXPECT_EQ(flags.strike, c.strike) << int(c.value);
        EXPECT_EQ(flags.release, c.release) << int(c.value);
        EXPECT_EQ(flags.upStroke, c.up) << int(c.value);
    }
}

TEST_F(BeatClockTest, PositionsOutsideTheGridReadAsSilence) {
    // The lock is held for the whole test, so State::CellAt is called directly.
    auto s = clock.Lock();
    s->cells.fill({});
    for (auto& row : s->cells) {
        row.fill(1);
    }
    s->beat = 8;  // a nine-beat bar runs past the eight stored beats
    EXPECT_FALSE(s->CellAt(0).strike);
    s->beat = 0;
    EXPECT_FALSE(s->CellAt(16).strike);
    EXPECT_FALSE(s->CellAt(-1).strike);
    // Channel 15 is the last valid one.
    EXPECT_TRUE(s->CellAt(15).strike);
}

TEST_F(BeatClockTest, SequenceHoldsTwoThousandSteps) {
    for (int i = 0; i < BeatClock::kMaxSteps; ++i) {
        ASSERT_TRUE(clock.AddStep("ab", i, 2));
    }
    // Step 2001 is refused and not stored.
    EXPECT_FALSE(clock.AddStep("ab", 0, 0));
    EXPECT_EQ(clock.Lock()->stepCount, BeatClock::kMaxSteps);
    clock.ClearSequence();
    auto s = clock.Lock();
    EXPECT_EQ(s->stepCount, 0);
    // Clearing empties the steps themselves, including the last one.
    EXPECT_TRUE(s->steps[1999].notes.empty());
}

TEST_F(BeatClockTest, TestSequenceIsTwoChordsASemitoneApart) {
    clock.LoadTestSequence();
    // LoadTestSequence does not load the current chord. This call does.
    clock.LoadCurrentNotes();
    auto s = clock.Lock();
    EXPECT_EQ(s->stepCount, 2);
    EXPECT_EQ(s->steps[0].notes.Str(), Notes({45, 52, 57, 64, 69, 76}));
    EXPECT_EQ(s->steps[1].notes.Str(), Notes({46, 53, 58, 65, 70, 77}));
    EXPECT_EQ(s->currentNotes.Str(), Notes({45, 52, 57, 64, 69, 76}));
}

TEST_F(BeatClockTest, ChannelSettersMarkDirtyAndStoreDrumNotesFrom35) {
    clock.SetDrumNote(4, 7);
    clock.SetPan(2, 90);
    clock.SetPatch(1, 89);
    clock.SetVolume(3, 50);
    clock.SetPatch(16, 1);  // no such channel: ignored
    auto s = clock.Lock();
    // 7 + 35 = 42.
    EXPECT_EQ(s->drumNote[4], 42);
    EXPECT_TRUE(s->drumNoteDirty[4]);
    EXPECT_EQ(s->pan[2], 90);
    EXPECT_TRUE(s->panDirty[2]);
    EXPECT_TRUE(s->patchDirty[1]);
    EXPECT_FALSE(s->patchDirty[0]);
    EXPECT_EQ(s->volume[3], 50);
}

TEST_F(BeatClockTest, NothingIsPostedWithoutATarget) {
    BeatClock quiet;
    quiet.AddStep("a", 0, 0);
    for (int i = 0; i < 16; ++i) {
        quiet.Tick();
    }
    EXPECT_TRUE(quiet.Lock()->stopped);
    quiet.SetNotificationTarget(&commands);
    // After the stop, subStep is 0 again, so this tick posts exactly one beat position.
    quiet.Tick();
    EXPECT_EQ(commands.Commands().size(), 1u);
}

}  // namespace
}  // namespace kelwise
