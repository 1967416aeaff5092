// The playback thread: starting, stopping and changing things while it plays. These tests check
// what is sent and posted, never how punctually (that is the benchmarks' job). The thread plays
// in lockstep with the test's virtual time, except in one smoke test in real time.
#include "playback/playback.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/command_codes.h"
#include "playback/midi_message.h"
#include "playback/playback_test_support.h"
#include "playback/recording_output.h"
#include "testing/lockstep_timing.h"

namespace kelwise {
namespace {

using testing::Command;
using testing::CommandRecorder;
using ::testing::ElementsAre;
using testing::LockstepTiming;
using testing::SteppedTime;

std::size_t Count(const std::vector<TimedMessage>& messages, auto predicate) {
    return static_cast<std::size_t>(
        std::count_if(messages.begin(), messages.end(),
                      [&](const TimedMessage& m) { return predicate(m.word); }));
}

bool NoteOn(std::uint32_t word) {
    return IsNoteOn(word);
}

// One step of a six-note chord at 300 beats per minute: a strum on the first sub-beat, the bass
// on the first beat and a drum on every sub-beat.
void PrepareClock(BeatClock& clock) {
    clock.SetTempo(300);
    clock.AddStep(std::string{45, 52, 57, 64, 69, 76}, 0, 1);
    clock.Reset();
    clock.LoadCurrentNotes();
    auto s = clock.Lock();
    s->trackCount = 4;
    s->trackKind = {kChordTrack, kChordTrack, kBassTrack, kDrumTrack};
    s->drumNote[3] = 36;
    s->volume.fill(90);
    s->cells[0][0] = 2;
    s->cells[2][0] = 1;
    for (auto& cell : s->cells[3]) {
        cell = 1;
    }
}

class PlaybackTest : public ::testing::Test {
  protected:
    PlaybackTest() { PrepareClock(clock); }
    // A thread still running needs no more turns to finish.
    ~PlaybackTest() override { timing.Release(); }

    // Lets `ms` of virtual time pass, a millisecond at a time, the thread taking its turns.
    void Advance(std::int64_t ms) {
        for (std::int64_t i = 0; i < ms; ++i) {
            ++nowMs_;
            time.Set(nowMs_ * kNsPerMs);
            ASSERT_TRUE(
                timing.AdvanceTo(nowMs_ * kNsPerMs, [this] { return playback.ThreadAlive(); }));
        }
    }
    // Until the thread has ended, within a minute of virtual time.
    void AdvanceUntilEnded() {
        for (int ms = 0; ms < 60'000 && playback.ThreadAlive(); ++ms) {
            Advance(1);
        }
        ASSERT_FALSE(playback.ThreadAlive());
    }

    LockstepTiming timing;
    SteppedTime time;
    RecordingOutput output{time};
    CommandRecorder commands;
    BeatClock clock{&commands};
    SeededRandom random{99};
    Playback playback{clock, &commands, random, &timing};

  private:
    std::int64_t nowMs_ = 0;
};

TEST_F(PlaybackTest, RunEndsByItselfAfterCountInAndSequence) {
    playback.StartPlayback(&output, 2);
    EXPECT_TRUE(playback.PlaybackThread());
    AdvanceUntilEnded();
    playback.WaitForRunEnd();
    EXPECT_TRUE(playback.PlaybackThread());  // until the window stops it
    playback.StopPlayback();
    EXPECT_FALSE(playback.PlaybackThread());

    EXPECT_THAT(commands.ArgumentsOf(CommandCode::CountInClick), ElementsAre(1, 2));
    EXPECT_EQ(commands.Commands().back(), (Command{CommandCode::RunEnded, 100}));
    const std::vector<TimedMessage> messages = output.Messages();
    // All 16 sub-beats and the extra one play.
    EXPECT_EQ(Count(messages, [](std::uint32_t w) { return w == NoteOnWord(9, 37, 64); }), 2u);
    EXPECT_EQ(Count(messages, [](std::uint32_t w) { return IsNoteOn(w) && Data1(w) == 36; }), 17u);
    EXPECT_EQ(Count(messages, [](std::uint32_t w) { return IsNoteOn(w) && WordChannel(w) == 0; }),
              6u);
    EXPECT_EQ(messages.back().word, NoteOffWord(15, 127));
}

TEST_F(PlaybackTest, StopEndsTheRunAndNoNoteStartsAfterTheReset) {
    clock.Lock()->freeRunning = true;
    playback.Transposition = 1;
    playback.StartPlayback(&output, 4);
    for (int round = 0; round < 400; ++round) {
        clock.SetTempo(250 + round % 100);
        clock.SetVolume(3, round % 128);
        clock.SetDrumNote(3, round % 5);
        clock.SetPan(0, round % 128);
        playback.Transposition = round % 3;
        Advance(1);
    }
    playback.StopPlayback();
    EXPECT_FALSE(playback.PlaybackThread());
    const std::size_t atStop = output.Messages().size();
    AdvanceUntilEnded();

    ASSERT_EQ(output.ResetTimes().size(), 1u);
    const std::vector<TimedMessage> messages = output.Messages();
    EXPECT_GT(Count(messages, NoteOn), 5u);
    for (std::size_t i = atStop; i < messages.size(); ++i) {
        ASSERT_FALSE(IsNoteOn(messages[i].word)) << "a note was struck after the stop";
    }
    EXPECT_EQ(messages.back().word, NoteOffWord(15, 127));
    EXPECT_TRUE(commands.ArgumentsOf(CommandCode::RunEnded).empty());
    EXPECT_TRUE(commands.ArgumentsOf(CommandCode::CountInClick).empty());
}

TEST_F(PlaybackTest, SecondStartWhilePlayingChangesNothingAndARestartPlaysAgain) {
    clock.Lock()->freeRunning = true;
    playback.StartPlayback(&output, 0);
    RecordingOutput other(time);
    playback.StartPlayback(&other, 0);
    Advance(150);
    playback.StopPlayback();
    AdvanceUntilEnded();
    playback.StartPlayback(&other, 0);
    Advance(150);
    playback.StopPlayback();
    AdvanceUntilEnded();
    playback.WaitForRunEnd();
    EXPECT_GT(Count(output.Messages(), NoteOn), 0u);
    EXPECT_GT(Count(other.Messages(), NoteOn), 0u);
    EXPECT_EQ(output.ResetTimes().size(), 1u);
    EXPECT_EQ(other.ResetTimes().size(), 1u);
}

TEST_F(PlaybackTest, DestroyingWhilePlayingWaitsForTheThread) {
    clock.Lock()->freeRunning = true;
    {
        Playback local(clock, &commands, random, &timing);
        local.StartPlayback(&output, 0);
        for (std::int64_t ms = 1; ms <= 50; ++ms) {
            time.Set(ms * kNsPerMs);
            ASSERT_TRUE(timing.AdvanceTo(ms * kNsPerMs, [&] { return local.ThreadAlive(); }));
        }
        timing.Release();  // the thread finishes without waiting for turns
    }
    const std::vector<TimedMessage> messages = output.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_GT(Count(messages, NoteOn), 0u);
    EXPECT_EQ(messages.back().word, NoteOffWord(15, 127));
}

TEST_F(PlaybackTest, WithoutAnOutputTheRunIsSilentButStillEnds) {
    playback.StartPlayback(nullptr, 1);
    AdvanceUntilEnded();
    const Playback::RunStats stats = playback.WaitForRunEnd();
    EXPECT_THAT(commands.ArgumentsOf(CommandCode::CountInClick), ElementsAre(1));
    EXPECT_EQ(commands.Commands().back(), (Command{CommandCode::RunEnded, 100}));
    EXPECT_TRUE(commands.ArgumentsOf(CommandCode::MidiSendError).empty());
    EXPECT_GT(stats.endNs, stats.startNs);
    playback.StopPlayback();
}

TEST_F(PlaybackTest, StopClearsTheGrooveChangeTime) {
    playback.GrooveChangeTime = 46000;
    playback.StopPlayback();  // nothing playing: nothing changes
    EXPECT_EQ(playback.GrooveChangeTime, 46000);
    clock.Lock()->freeRunning = true;
    playback.StartPlayback(&output, 0);
    playback.StopPlayback();
    EXPECT_EQ(playback.GrooveChangeTime, 0);
}

// Real threads on the real clock, for what lockstep cannot show: the window changing the clock
// while the thread plays, a stop in the middle of a strum, and a restart while the stopped
// thread may still be finishing. The bounds are generous; nothing here is timed.
TEST(PlaybackRealTime, ChangesStopAndRestartWhilePlayingEndCleanly) {
    RealTimeTiming time;
    RecordingOutput first(time);
    RecordingOutput second(time);
    CommandRecorder commands;
    BeatClock clock(&commands);
    PrepareClock(clock);
    clock.Lock()->freeRunning = true;
    SeededRandom random(99);
    Playback playback(clock, &commands, random);
    playback.SetRealTimePriority(false);

    // Keeps changing things until `output` has recorded `notes` Note Ons, for at most a minute.
    const auto playWhileChanging = [&](RecordingOutput& output, std::size_t notes) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (int round = 0; Count(output.Messages(), NoteOn) < notes; ++round) {
            ASSERT_LT(std::chrono::steady_clock::now(), until) << "the thread played too little";
            clock.SetTempo(250 + round % 100);
            clock.SetVolume(3, round % 128);
            clock.SetDrumNote(3, round % 5);
            clock.SetPan(0, round % 128);
            clock.CellAt(3);
            clock.CurrentNotes();
            playback.Transposition = round % 3;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    playback.StartPlayback(&first, 4);
    playWhileChanging(first, 40);
    playback.StopPlayback();
    EXPECT_FALSE(playback.PlaybackThread());
    playback.StartPlayback(&second, 0);  // the first thread may still be finishing
    playWhileChanging(second, 10);
    playback.StopPlayback();
    playback.WaitForRunEnd();

    for (const RecordingOutput* output : {&first, &second}) {
        const std::vector<std::int64_t> resets = output->ResetTimes();
        ASSERT_EQ(resets.size(), 1u);
        const std::vector<TimedMessage> messages = output->Messages();
        for (const TimedMessage& m : messages) {
            if (m.time > resets[0]) {
                ASSERT_FALSE(IsNoteOn(m.word)) << "a note was struck after the stop";
            }
        }
        EXPECT_EQ(messages.back().word, NoteOffWord(15, 127));
    }
    EXPECT_TRUE(commands.ArgumentsOf(CommandCode::RunEnded).empty());
}

}  // namespace
}  // namespace kelwise
