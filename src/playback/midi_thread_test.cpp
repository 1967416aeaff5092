// The playback thread's logic, run offline on a virtual clock: every message and its time.
#include "playback/midi_thread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "base/command_codes.h"
#include "playback/groove.h"
#include "playback/midi_message.h"
#include "playback/offline_player.h"
#include "playback/playback_test_support.h"

namespace kelwise {
namespace {

using testing::Command;
using testing::CommandRecorder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::ScriptedRandom;

// Times in these tests are nanoseconds of the virtual clock; dividing by kMs gives whole
// milliseconds.
constexpr std::int64_t kMs = kNsPerMs;
// At 60 beats per minute with four sub-beats per beat.
constexpr std::int64_t kSubBeat = 250 * kMs;
// A tenth of the 250 ms sub-beat. A sub-beat's drums, bass and held chord sound this long after it
// is due, so the first sub-beat, due at 250 ms, is heard at 275 ms.
constexpr std::int64_t kStrumSpan = 25 * kMs;

// Chords as note numbers, lowest first, one byte per note as a NoteString holds them.
const std::string kChordA = {45, 52, 57, 64, 69, 76};
const std::string kChordB = {45, 53, 58, 65, 69, 77};  // shares 45 and 69 with A

using Messages = std::vector<TimedMessage>;

// Keeps the messages whose word passes `keep`, in the order they were sent.
Messages Select(const Messages& messages, const std::function<bool(std::uint32_t)>& keep) {
    Messages result;
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(result),
                 [&](const TimedMessage& m) { return keep(m.word); });
    return result;
}

auto NoteOnsOn(int channel) {
    return [channel](std::uint32_t w) { return IsNoteOn(w) && WordChannel(w) == channel; };
}
auto NoteOffsOn(int channel) {
    return [channel](std::uint32_t w) { return IsNoteOff(w) && WordChannel(w) == channel; };
}

// Division truncates, so a message at 1262.5 ms reads as 1262.
std::vector<std::int64_t> TimesMs(const Messages& messages) {
    std::vector<std::int64_t> times;
    for (const TimedMessage& m : messages) {
        times.push_back(m.time / kMs);
    }
    return times;
}

std::vector<int> NotesOf(const Messages& messages) {
    std::vector<int> notes;
    for (const TimedMessage& m : messages) {
        notes.push_back(Data1(m.word));
    }
    return notes;
}

// Both ends are inclusive, so Between(m, t, t) picks exactly the messages sent at time t.
Messages Between(const Messages& messages, std::int64_t from, std::int64_t to) {
    Messages result;
    for (const TimedMessage& m : messages) {
        if (m.time >= from && m.time <= to) {
            result.push_back(m);
        }
    }
    return result;
}

class MidiThreadTest : public ::testing::Test {
  protected:
    // Nine tracks: rows 0 and 1 are chord tracks, row 2 the bass and rows 3 to 8 drums, all at
    // volume 100 with drum note 35. In the tests row 0 strums on channel 0, row 1 holds on channel
    // 1, row 2 plays bass on channel 2 and drum rows play on channel 9.
    MidiThreadTest() {
        // 60 beats per minute with four sub-beats per beat gives the 250 ms sub-beat.
        clock.SetTempo(60);
        auto s = clock.Lock();
        s->trackCount = 9;
        for (int i = 0; i < 9; ++i) {
            s->trackKind[static_cast<std::size_t>(i)] =
                i < 2 ? kChordTrack : (i == 2 ? kBassTrack : kDrumTrack);
            s->volume[static_cast<std::size_t>(i)] = 100;
            s->drumNote[static_cast<std::size_t>(i)] = 35;
        }
    }

    // Rebuilds the sequence with one step per chord, in order, then resets the clock and loads its
    // current notes before a run. Each step lasts 16 sub-beats, 4 s here, so the second step
    // starts at sub-beat 17: one sub-beat in, plus 16.
    void Steps(std::initializer_list<std::string> chords) {
        clock.ClearSequence();
        int atom = 0;
        for (const std::string& chord : chords) {
            clock.AddStep(chord, atom++, 1);
        }
        clock.Reset();
        clock.LoadCurrentNotes();
    }
    // Four columns per beat, so Cell(0, 2, 0, ...) sets column 8. Since the first column plays one
    // sub-beat in, column 8 plays at sub-beat 9, which is 2250 ms.
    void Cell(int row, int beat, int sub, std::uint8_t value) {
        clock.Lock()
            ->cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(beat * 4 + sub)] =
            value;
    }
    // Sets all 16 columns of a row, one step's worth of sub-beats.
    void EverySubBeat(int row) {
        for (int beat = 0; beat < 4; ++beat) {
            for (int sub = 0; sub < 4; ++sub) {
                Cell(row, beat, sub, 1);
            }
        }
    }
    // A free-running clock never reaches the end of its sequence, so the run ends only when the
    // player asks it to at `stop`.
    void FreeRunUntil(std::int64_t stop) {
        clock.Lock()->freeRunning = true;
        player.StopAt(stop);
    }

    CommandRecorder commands;
    BeatClock clock{&commands};
    // No humanising; the bass walk climbs; every passing note is taken.
    ScriptedRandom random{[](int n) { return n == 100 ? 60 : 0; }};
    OfflinePlayer player{clock, &commands, random};
};

// With four count-in beats, the clicks fall at 0, 1, 2 and 3 s, each plus 25 ms. Row 3's first
// groove hit follows at 4025 ms.
TEST_F(MidiThreadTest, CountInClicksOnEveryBeatThenTheGrooveStartsABeatLater) {
    Steps({kChordA});
    Cell(3, 0, 0, 1);
    const Messages messages = player.Play(4);
    const Messages clicks = Select(messages, NoteOnsOn(kPercussionChannel));
    // The four clicks and the first groove hit must all be there before the first five are sliced
    // off.
    ASSERT_GE(clicks.size(), 5u);
    EXPECT_THAT(TimesMs(Messages(clicks.begin(), clicks.begin() + 5)),
                ElementsAre(25, 1025, 2025, 3025, 4025));
    EXPECT_EQ(clicks[0].word, NoteOnWord(9, 37, 64));  // the click is never humanised
    // The fifth Note On is row 3's drum rather than a click.
    EXPECT_EQ(clicks[4].word, NoteOnWord(9, 35, 95));
    EXPECT_THAT(commands.ArgumentsOf(CommandCode::CountInClick), ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(commands.Commands().front(), (Command{CommandCode::CountInClick, 1}));
}

TEST_F(MidiThreadTest, SixFourMetreClicksOncePerBeat) {
    Steps({kChordA});
    clock.SetMetre(1, 2, 3);
    // Two count-in beats post clicks 1 and 2, one per beat.
    player.Play(2);
    EXPECT_THAT(commands.ArgumentsOf(CommandCode::CountInClick), ElementsAre(1, 2));
}

TEST_F(MidiThreadTest, DownStrokeRisesAndUpStrokeFallsEndingATenthIntoTheSubBeat) {
    Steps({kChordA});
    Cell(0, 0, 0, kCellDownStroke);
    Cell(0, 2, 0, kCellUpStroke);
    FreeRunUntil(3000 * kMs);
    const Messages strums = Select(player.Play(0), NoteOnsOn(0));
    // Only the two stroke cells fall within the 3 s, and each strikes all six notes of A.
    ASSERT_EQ(strums.size(), 12u);
    // 25 ms shared over six notes: 25,000,000 / 6 truncates to a gap of 4,166,666 ns.
    const std::int64_t gap = kStrumSpan / 6;

    const std::int64_t down = 1 * kSubBeat;  // the first sub-beat comes one sub-beat in
    const Messages downStroke(strums.begin(), strums.begin() + 6);
    EXPECT_THAT(NotesOf(downStroke), ElementsAre(45, 52, 57, 64, 69, 76));
    for (int k = 0; k < 6; ++k) {
        // Each stroke ends at its due time plus the span, and note k sounds (5 - k) gaps early.
        // The down stroke's first note is at 250 + 25 - 5 × 4.17 ≈ 254.2 ms, and its last at 275
        // ms.
        EXPECT_EQ(downStroke[static_cast<std::size_t>(k)].time, down + kStrumSpan - (5 - k) * gap);
    }
    // The up stroke is due at sub-beat 9, 2250 ms, and runs from the highest note down.
    const std::int64_t up = 9 * kSubBeat;
    const Messages upStroke(strums.begin() + 6, strums.end());
    EXPECT_THAT(NotesOf(upStroke), ElementsAre(76, 69, 64, 57, 52, 45));
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(upStroke[static_cast<std::size_t>(k)].time, up + kStrumSpan - (5 - k) * gap);
    }
    EXPECT_EQ(Data2(strums[0].word), 95);  // volume 100, no humanising draw: 100 - 100 / 20
}

TEST_F(MidiThreadTest, OneNoteChordSoundsAtTheEndOfTheStrum) {
    Steps({std::string(1, char{60})});
    Cell(0, 0, 0, kCellDownStroke);
    FreeRunUntil(1000 * kMs);
    const Messages strums = Select(player.Play(0), NoteOnsOn(0));
    ASSERT_EQ(strums.size(), 1u);
    // A single note has no gaps before it, so it lands at 275 ms, the end of the span.
    EXPECT_EQ(strums[0].time, kSubBeat + kStrumSpan);
}

TEST_F(MidiThreadTest, DrumsBassAndHeldChordSoundTogetherAfterTheStrum) {
    Steps({kChordA});
    Cell(1, 0, 0, kCellStrike);
    Cell(2, 0, 0, kCellStrike);
    Cell(4, 0, 0, kCellStrike);
    {
        auto s = clock.Lock();
        s->drumNote[4] = 42;
        s->volume[4] = 70;
        s->volume[2] = 90;
    }
    FreeRunUntil(1000 * kMs);
    const Messages messages = player.Play(0);
    // Drums, bass and held chord all wait out the strum span, even though no strum cell is set.
    const std::int64_t at = kSubBeat + kStrumSpan;

    const Messages drums = Select(messages, NoteOnsOn(9));
    ASSERT_EQ(drums.size(), 1u);
    EXPECT_EQ(drums[0].time, at);
    // Row 4's volume of 70 gives 70 - 70 / 20 = 67.
    EXPECT_EQ(drums[0].word, NoteOnWord(9, 42, 70 - 70 / 20));

    const Messages bass = Select(messages, NoteOnsOn(2));
    ASSERT_EQ(bass.size(), 1u);
    EXPECT_EQ(bass[0].time, at);
    EXPECT_EQ(Data1(bass[0].word), 33);  // next to 35 among the chord's bass notes
    EXPECT_EQ(Data2(bass[0].word), 90 - 90 / 20);

    const Messages held = Select(messages, NoteOnsOn(1));
    EXPECT_THAT(NotesOf(held), ElementsAre(45, 52, 57, 64, 69, 76));
    EXPECT_THAT(TimesMs(held), ElementsAre(275, 275, 275, 275, 275, 275));
    // Order within the sub-beat: drums, bass, held chord.
    EXPECT_LT(&*std::find(messages.begin(), messages.end(), drums[0]),
              &*std::find(messages.begin(), messages.end(), bass[0]));
    EXPECT_LT(&*std::find(messages.begin(), messages.end(), bass[0]),
              &*std::find(messages.begin(), messages.end(), held[0]));
}

TEST_F(MidiThreadTest, NextChordReleasesOnlyTheNotesItDoesNotShare) {
    Steps({kChordA, kChordB});
    Cell(0, 0, 0, kCellDownStroke);
    FreeRunUntil(5 * 1000 * kMs);
    const Messages messages = player.Play(0);
    const std::int64_t secondStep = 17 * kSubBeat;  // one sub-beat in, then 16 per step
    // Only the sounding notes of A that B does not hold get a Note Off, lowest first.
    const Messages offs = Select(Between(messages, secondStep, secondStep), NoteOffsOn(0));
    EXPECT_THAT(NotesOf(offs), ElementsAre(52, 57, 64, 76));
    // All six notes of B are struck, including the shared 45 and 69, which were never released.
    EXPECT_THAT(
        NotesOf(Select(Between(messages, secondStep, secondStep + kStrumSpan), NoteOnsOn(0))),
        ElementsAre(45, 53, 58, 65, 69, 77));
}

TEST_F(MidiThreadTest, ReleaseCellSilencesTheChordAndStrikesNothing) {
    Steps({kChordA});
    Cell(0, 0, 0, kCellDownStroke);
    Cell(0, 1, 0, kCellRelease);
    FreeRunUntil(3000 * kMs);
    const Messages messages = player.Play(0);
    // Column 4 is due at sub-beat 5, which is 1250 ms.
    const std::int64_t release = 5 * kSubBeat;
    EXPECT_THAT(NotesOf(Select(Between(messages, release, release + kSubBeat), NoteOffsOn(0))),
                ElementsAre(45, 52, 57, 64, 69, 76));
    // Up to the next sub-beat, no Note On is sent on channel 0.
    EXPECT_TRUE(Select(Between(messages, release, release + kSubBeat), NoteOnsOn(0)).empty());
}

TEST_F(MidiThreadTest, SequenceEndPlaysOneMoreSubBeatOfDrumsThenReleasesAndPostsTheEnd) {
    Steps({kChordA});
    Cell(0, 0, 0, kCellDownStroke);
    Cell(1, 0, 0, kCellStrike);
    for (int beat = 0; beat < 4; ++beat) {
        Cell(2, beat, 0, kCellStrike);
    }
    EverySubBeat(3);
    // Without free running, the one-step sequence ends and the run ends by itself.
    const Messages messages = player.Play(0);

    const Messages drums = Select(messages, NoteOnsOn(9));
    // Row 3's 16 sub-beats plus the one extra sub-beat after the end, which is heard at 16
    // sub-beats plus the span.
    ASSERT_EQ(drums.size(), 17u);
    EXPECT_EQ(drums.back().time, 16 * kSubBeat + kStrumSpan);
    // The single strum cell and the single held-chord cell each sound A's six notes; the bass
    // strikes once per beat, four times.
    EXPECT_EQ(Select(messages, NoteOnsOn(0)).size(), 6u);
    EXPECT_EQ(Select(messages, NoteOnsOn(1)).size(), 6u);
    EXPECT_EQ(Select(messages, NoteOnsOn(2)).size(), 4u);

    // The extra sub-beat starts a step, so it releases the bass and the held chord; the stop
    // after it releases channels 0, 2 and 1, of which only the strummed chord still sounds.
    // Only sounding notes get a Note Off. Everything is switched off 100 ms later.
    const std::int64_t end = 16 * kSubBeat + kStrumSpan;
    const Messages tail = Between(messages, end, end);
    const int lastBass = Data1(Select(messages, NoteOnsOn(2)).back().word);
    std::vector<std::pair<int, int>> releases;
    for (const TimedMessage& m : Select(tail, [](std::uint32_t w) { return IsNoteOff(w); })) {
        releases.emplace_back(WordChannel(m.word), Data1(m.word));
    }
    EXPECT_THAT(releases,
                ElementsAre(std::pair{2, lastBass}, std::pair{1, 45}, std::pair{1, 52},
                            std::pair{1, 57}, std::pair{1, 64}, std::pair{1, 69}, std::pair{1, 76},
                            std::pair{0, 45}, std::pair{0, 52}, std::pair{0, 57}, std::pair{0, 64},
                            std::pair{0, 69}, std::pair{0, 76}));

    const Messages silence = Between(messages, end + 100 * kMs, end + 100 * kMs);
    // The closing switch-off sends one message per note on 15 channels, skipping the percussion
    // channel 9.
    ASSERT_EQ(silence.size(), 15u * 128u);
    EXPECT_TRUE(Select(silence, [](std::uint32_t w) { return WordChannel(w) == 9; }).empty());
    // Nothing is sent after that switch-off.
    EXPECT_EQ(messages.back().time, end + 100 * kMs);

    const std::vector<Command> posted = commands.Commands();
    ASSERT_GE(posted.size(), 2u);
    EXPECT_EQ(posted.back(), (Command{CommandCode::RunEnded, 100}));
    // A beat position of 0 must have been posted at some point in the run.
    EXPECT_NE(std::find(posted.begin(), posted.end(), Command{CommandCode::BeatPosition, 0}),
              posted.end());
}

TEST_F(MidiThreadTest, FreeRunningNeitherCountsInNorEnds) {
    Steps({kChordA, kChordB});
    EverySubBeat(3);
    FreeRunUntil(20 * 1000 * kMs);  // five times through the sequence
    const Messages messages = player.Play(4);
    // Four count-in beats were asked for, yet a free-running clock posts no click.
    EXPECT_TRUE(commands.ArgumentsOf(CommandCode::CountInClick).empty());
    EXPECT_TRUE(commands.ArgumentsOf(CommandCode::RunEnded).empty());
    EXPECT_EQ(Select(messages, NoteOnsOn(9)).size(), 79u);  // 250 ms .. 19750 ms
    EXPECT_EQ(messages.back().time, 20100 * kMs);  // stopped at 20 s, silenced 100 ms later
}

TEST_F(MidiThreadTest, LateSubBeatIsDroppedAndTheScheduleRestartsFromNow) {
    Steps({kChordA});
    EverySubBeat(3);
    FreeRunUntil(3000 * kMs);
    player.Stall(1100 * kMs, 600 * kMs);  // held up while waiting for the 1250 ms sub-beat
    const Messages drums = Select(player.Play(0), NoteOnsOn(9));
    // The 1250 ms sub-beat wakes at 1700 ms, too late, so it is dropped instead of played.
    EXPECT_EQ(player.DroppedSubBeats(), 1);
    // After the stall, the next sub-beat is due one sub-beat after 1700 ms. It falls at 1950 and
    // is heard at 1975; the stop at 3000 ms still lets the 2950 sub-beat through.
    EXPECT_THAT(TimesMs(drums), ElementsAre(275, 525, 775, 1025, 1975, 2225, 2475, 2725, 2975));
    // Nine sub-beats were played and counted; the dropped one was not.
    EXPECT_EQ(clock.Lock()->subStep, 9 % 4);
}

TEST_F(MidiThreadTest, TempoChangeTakesEffectAtTheNextPoll) {
    Steps({kChordA});
    EverySubBeat(3);
    FreeRunUntil(1700 * kMs);
    // The change lands while the run is waiting for the 1250 ms sub-beat.
    player.At(1100 * kMs, [this] { clock.SetTempo(120); });
    // 1250 + 12.5 = 1262.5, which reads as 1262 in whole ms; the next three fall at 1375, 1500 and
    // 1625, each plus 12.5. The 1750 sub-beat falls after the stop at 1700.
    const Messages drums = Select(player.Play(0), NoteOnsOn(9));
    // The sub-beat due at 1250 ms keeps its time; from there on sub-beats are 125 ms apart with
    // a strum span of 12.5 ms.
    EXPECT_THAT(TimesMs(drums), ElementsAre(275, 525, 775, 1025, 1262, 1387, 1512, 1637));
}

TEST_F(MidiThreadTest, ProgramAndPanChangesAreRetriedOnlyOnChannelZero) {
    Steps({kChordA});
    {
        auto s = clock.Lock();
        // Channels 0 to 2 all get patch 2 and pan 30, marked dirty so that the run sends them.
        for (int ch = 0; ch < 3; ++ch) {
            s->patch[static_cast<std::size_t>(ch)] = 2;
            s->patchDirty[static_cast<std::size_t>(ch)] = true;
            s->pan[static_cast<std::size_t>(ch)] = 30;
            s->panDirty[static_cast<std::size_t>(ch)] = true;
        }
    }
    FreeRunUntil(800 * kMs);
    // Sends fail as not ready until 300 ms, then succeed.
    player.FailSendsFrom(0, kMidiErrNotReady);
    player.FailSendsFrom(300 * kMs, kMidiOk);
    const Messages messages = player.Play(0);
    auto count = [&](std::uint32_t word) {
        return std::count_if(messages.begin(), messages.end(),
                             [&](const TimedMessage& m) { return m.word == word; });
    };
    // The program sent is the patch plus a per-channel base: 2 + 24 = 26 on channel 0, 2 + 32 = 34
    // on channel 2 and 2 + 0 on channel 1. Channel 0's program and pan appear twice because they
    // are sent again after the failure; channels 1 and 2 send each once.
    EXPECT_EQ(count(ProgramChangeWord(0, 26)), 2);
    EXPECT_EQ(count(ControlChangeWord(0, kPanController, 30)), 2);
    EXPECT_EQ(count(ProgramChangeWord(2, 34)), 1);
    EXPECT_EQ(count(ControlChangeWord(2, kPanController, 30)), 1);
    EXPECT_EQ(count(ProgramChangeWord(1, 2)), 1);
    // A change that has finally gone out is no longer marked dirty on the clock.
    EXPECT_FALSE(clock.Lock()->patchDirty[0]);
}

TEST(MidiThreadErrors, FailedNoteOnIsPostedOnceAsTheMessageBoxNumber) {
    struct Case {
        int result;
        std::vector<int> posted;
    };
    // The first three results map to message box numbers, no-memory posts nothing, and any other
    // code is posted as itself.
    const Case cases[] = {{kMidiErrInvalidHandle, {3}},
                          {kMidiErrNotReady, {2}},
                          {kMidiErrBadOpenMode, {1}},
                          {kMidiErrNoMemory, {}},
                          {12, {12}}};
    // Each case builds its own recorder, clock and player, so posts from one case never reach the
    // next.
    for (const Case& c : cases) {
        CommandRecorder commands;
        BeatClock clock(&commands);
        clock.AddStep("<", 0, 0);
        {
            auto s = clock.Lock();
            s->trackCount = 4;
            s->trackKind[3] = kDrumTrack;
            s->drumNote[3] = 36;
            s->volume[3] = 80;
            // Row 3 strikes on every column, so many Note Ons fail, yet at most one error is
            // posted.
            for (auto& cell : s->cells[3]) {
                cell = 1;
            }
        }
        SeededRandom random(3);
        OfflinePlayer player(clock, &commands, random);
        player.FailSendsFrom(0, c.result);
        player.Play(4);
        // The streamed result labels a failing case.
        EXPECT_THAT(commands.ArgumentsOf(CommandCode::MidiSendError), ElementsAreArray(c.posted))
            << c.result;
    }
}

TEST_F(MidiThreadTest, SilentTrackSendsVelocityZero) {
    Steps({kChordA});
    Cell(5, 0, 0, kCellStrike);
    // Volume 0 gives 0 - 0 / 20 = 0.
    clock.Lock()->volume[5] = 0;
    FreeRunUntil(500 * kMs);
    // Selects by status kind rather than IsNoteOn, so the velocity-0 Note On is found whatever
    // IsNoteOn makes of it.
    const Messages hits = Select(player.Play(0), [](std::uint32_t w) {
        return StatusKind(w) == kNoteOnStatus && WordChannel(w) == 9;
    });
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(Data2(hits[0].word), 0);
}

TEST_F(MidiThreadTest, TranspositionMovesMelodicNotesAndTheirReleasesButNotDrums) {
    Steps({kChordA, kChordB});
    Cell(0, 0, 0, kCellDownStroke);
    Cell(3, 0, 0, kCellStrike);
    // Two semitones up for the whole run.
    player.SetTransposition(2);
    FreeRunUntil(5000 * kMs);
    const Messages messages = player.Play(0);
    const Messages strums = Select(messages, NoteOnsOn(0));
    ASSERT_GE(strums.size(), 12u);
    EXPECT_THAT(NotesOf(Messages(strums.begin(), strums.begin() + 6)),
                ElementsAre(47, 54, 59, 66, 71, 78));
    // Drums keep their note 35.
    EXPECT_EQ(Data1(Select(messages, NoteOnsOn(9))[0].word), 35);
    // B shares 45 and 69 with A: their sounding notes 47 and 71 are not released.
    const std::int64_t secondStep = 17 * kSubBeat;
    EXPECT_THAT(NotesOf(Select(Between(messages, secondStep, secondStep), NoteOffsOn(0))),
                ElementsAre(54, 59, 66, 78));
}

TEST_F(MidiThreadTest, ReleasesReachTheNotesAsTheySoundWhenTheTranspositionChanged) {
    Steps({kChordA, kChordB});
    Cell(0, 0, 0, kCellDownStroke);
    player.SetTransposition(2);
    FreeRunUntil(5000 * kMs);
    const std::int64_t secondStep = 17 * kSubBeat;
    // The change lands 100 ms before B's step, after A was struck at +2.
    player.At(secondStep - 100 * kMs, [this] { player.SetTransposition(3); });
    const Messages messages = player.Play(0);
    // Every note of A sounds two semitones up, none of them where B sounds now (three up): all
    // six are released, and all of B is struck.
    EXPECT_THAT(NotesOf(Select(Between(messages, secondStep, secondStep), NoteOffsOn(0))),
                ElementsAre(47, 54, 59, 66, 71, 78));
    EXPECT_THAT(
        NotesOf(Select(Between(messages, secondStep, secondStep + kStrumSpan), NoteOnsOn(0))),
        ElementsAre(48, 56, 61, 68, 72, 80));
}

TEST_F(MidiThreadTest, ChangedDrumSoundStopsTheOldNoteBeforeTheNewOne) {
    Steps({kChordA});
    EverySubBeat(3);
    FreeRunUntil(900 * kMs);
    // The change lands before the 750 ms sub-beat.
    player.At(600 * kMs, [this] { clock.SetDrumNote(3, 7); });
    const Messages drums = Select(player.Play(0), [](std::uint32_t w) {
        // Keeps Note Ons and any message at velocity 0, which includes Note Offs sent at velocity
        // 0.
        return WordChannel(w) == 9 && (StatusKind(w) == kNoteOnStatus || Data2(w) == 0);
    });
    const Messages after = Between(drums, 750 * kMs, 800 * kMs);
    ASSERT_EQ(after.size(), 2u);
    // At 775 ms, the old note 35 is switched off before the new sound strikes.
    EXPECT_EQ(after[0].word, NoteOffWord(9, 35, 0));
    EXPECT_EQ(Data1(after[1].word), 42);
}

TEST(MidiThreadSilent, WithoutAnOutputTheRunStillTicksAndReportsNothing) {
    CommandRecorder commands;
    BeatClock clock(&commands);
    clock.AddStep("<", 0, 0);
    ScriptedRandom random([](int) { return 0; });
    BassLineGenerator bass(random);
    VirtualTiming timing;
    const std::atomic<int> transposition{0};
    // midiOut is null, so nothing is sent and no send can fail; four count-in beats are asked for.
    TMidiThread thread({clock, nullptr, &commands, timing, bass, random, transposition, 4});
    // Runs on the calling thread and returns once the run has ended.
    thread.Run();
    EXPECT_THAT(commands.ArgumentsOf(CommandCode::CountInClick), ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(commands.ArgumentsOf(CommandCode::RunEnded), std::vector<int>{100});
    EXPECT_TRUE(commands.ArgumentsOf(CommandCode::MidiSendError).empty());
}

}  // namespace
}  // namespace kelwise
