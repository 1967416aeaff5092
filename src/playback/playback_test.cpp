// The playback thread in real time: starting, stopping and changing things while it plays. These
// tests check what is sent and posted, never how punctually (that is the benchmark's job).
#include "playback/playback.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/command_codes.h"
#include "playback/midi_message.h"
#include "playback/playback_test_support.h"
#include "playback/recording_output.h"

namespace kelwise {
namespace {

using testing::Command;
using testing::CommandRecorder;
using ::testing::ElementsAre;

class PlaybackTest : public ::testing::Test {
  protected:
    PlaybackTest() {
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

    std::size_t Count(const std::vector<TimedMessage>& messages, auto predicate) {
        return static_cast<std::size_t>(
            std::count_if(messages.begin(), messages.end(),
                          [&](const TimedMessage& m) { return predicate(m.word); }));
    }

    RealTimeTiming time;
    RecordingOutput output{time};
    CommandRecorder commands;
    BeatClock clock{&commands};
    SeededRandom random{99};
    Playback playback{clock, &commands, random};
};

TEST_F(PlaybackTest, RunEndsByItselfAfterCountInAndSequence) {
    playback.StartPlayback(&output, 2);
    EXPECT_TRUE(playback.PlaybackThread());
    playback.WaitForRunEnd();
    EXPECT_TRUE(playback.PlaybackThread());  // until the window stops it
    playback.StopPlayback();
    EXPECT_FALSE(playback.PlaybackThread());

    EXPECT_THAT(commands.ArgumentsOf(CommandCode::CountInClick), ElementsAre(1, 2));
    EXPECT_EQ(commands.Commands().back(), (Command{CommandCode::RunEnded, 100}));
    const std::vector<TimedMessage> messages = output.Messages();
    // Late sub-beats are dropped, never lost from the count: all 16 and the extra one play.
    EXPECT_EQ(Count(messages, [](std::uint32_t w) { return w == NoteOnWord(9, 37, 64); }), 2u);
    EXPECT_EQ(Count(messages, [](std::uint32_t w) { return IsNoteOn(w) && Data1(w) == 36; }), 17u);
    EXPECT_EQ(Count(messages, [](std::uint32_t w) { return IsNoteOn(w) && WordChannel(w) == 0; }),
              6u);
    EXPECT_EQ(messages.back().word, NoteOffWord(15, 127));
}

TEST_F(PlaybackTest, StopWhileTheUiKeepsChangingThingsEndsCleanly) {
    clock.Lock()->freeRunning = true;
    playback.Transposition = 1;
    playback.StartPlayback(&output, 4);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    int round = 0;
    while (std::chrono::steady_clock::now() < until) {
        clock.SetTempo(250 + round % 100);
        clock.SetVolume(3, round % 128);
        clock.SetDrumNote(3, round % 5);
        clock.SetPan(0, round % 128);
        clock.CellAt(3);
        clock.CurrentNotes();
        playback.Transposition = round % 3;
        ++round;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    playback.StopPlayback();
    EXPECT_FALSE(playback.PlaybackThread());
    playback.WaitForRunEnd();

    const std::vector<std::int64_t> resets = output.ResetTimes();
    ASSERT_EQ(resets.size(), 1u);
    const std::vector<TimedMessage> messages = output.Messages();
    EXPECT_GT(Count(messages, [](std::uint32_t w) { return IsNoteOn(w); }), 5u);
    for (const TimedMessage& m : messages) {
        if (m.time > resets[0]) {
            ASSERT_FALSE(IsNoteOn(m.word)) << "a note was struck after the stop";
        }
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
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    playback.StopPlayback();
    playback.StartPlayback(&other, 0);  // the first thread may still be finishing
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    playback.StopPlayback();
    playback.WaitForRunEnd();
    EXPECT_GT(Count(output.Messages(), [](std::uint32_t w) { return IsNoteOn(w); }), 0u);
    EXPECT_GT(Count(other.Messages(), [](std::uint32_t w) { return IsNoteOn(w); }), 0u);
    EXPECT_EQ(output.ResetTimes().size(), 1u);
    EXPECT_EQ(other.ResetTimes().size(), 1u);
}

TEST_F(PlaybackTest, DestroyingWhilePlayingWaitsForTheThread) {
    clock.Lock()->freeRunning = true;
    {
        Playback local(clock, &commands, random);
        local.StartPlayback(&output, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::vector<TimedMessage> messages = output.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().word, NoteOffWord(15, 127));
}

TEST_F(PlaybackTest, WithoutAnOutputTheRunIsSilentButStillEnds) {
    playback.StartPlayback(nullptr, 1);
    const Playback::RunStats stats = playback.WaitForRunEnd();
    EXPECT_THAT(commands.ArgumentsOf(CommandCode::CountInClick), ElementsAre(1));
    EXPECT_EQ(commands.Commands().back(), (Command{CommandCode::RunEnded, 100}));
    EXPECT_TRUE(commands.ArgumentsOf(CommandCode::MidiSendError).empty());
    EXPECT_GT(stats.endNs, stats.startNs);
    playback.StopPlayback();
}

TEST_F(PlaybackTest, StopClearsTheGrooveChangeTime) {
    playback.GrooveChangeTime = 46000.5;
    playback.StopPlayback();  // nothing playing: nothing changes
    EXPECT_EQ(playback.GrooveChangeTime, 46000.5);
    clock.Lock()->freeRunning = true;
    playback.StartPlayback(&output, 0);
    playback.StopPlayback();
    EXPECT_EQ(playback.GrooveChangeTime, 0);
}

}  // namespace
}  // namespace kelwise
