// The real-time path allocates nothing: from its first instruction to its last, the playback
// thread plays a drill's groove (count-in, strums, bass line, drums, held chord, releases, the
// end), ticks the beat clock and posts every command into the window's command queue, while
// the window edits the groove, changes the tempo and drains the queue, and a device error is
// reported. This program replaces the global operator new with one that counts; the count of
// every thread but the test's own is the playback thread's, the only other thread here.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <thread>

#include "app/core/command_queue.h"
#include "base/command_codes.h"
#include "playback/beat_clock.h"
#include "playback/groove.h"
#include "playback/groove_editor.h"
#include "playback/midi_message.h"
#include "playback/playback.h"
#include "playback/recording_output.h"
#include "testing/lockstep_timing.h"

namespace {

std::atomic<bool> counting{false};
std::thread::id testThread;  // set before counting starts
std::atomic<long> otherThreadAllocations{0};

void* Allocate(std::size_t size, std::size_t alignment = 0) {
    if (counting.load(std::memory_order_relaxed) && std::this_thread::get_id() != testThread) {
        otherThreadAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    size = size == 0 ? 1 : size;
    void* block = alignment == 0 ? std::malloc(size)
                                 : std::aligned_alloc(
                                       alignment, (size + alignment - 1) / alignment * alignment);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}

namespace kelwise {
namespace {

using testing::LockstepTiming;
using testing::SteppedTime;

class Counting {
  public:
    Counting() {
        testThread = std::this_thread::get_id();
        otherThreadAllocations = 0;
        counting = true;
    }
    ~Counting() { counting = false; }
    long Others() const { return otherThreadAllocations.load(); }
};

TEST(RealTimePath, TheCountSeesAnotherThreadsAllocation) {
    const Counting count;
    std::thread([] {
        static std::string* volatile kept = nullptr;  // escapes, so it cannot be optimised away
        kept = new std::string(100, 'x');
        delete kept;
    }).join();
    EXPECT_GE(count.Others(), 1);
}

TEST(RealTimePath, ThePlaybackThreadAllocatesNothingFromStartToEnd) {
    CommandQueue commands;  // no wake-up function: the eventfd, as in the program
    BeatClock clock(&commands);
    GrooveModel groove;
    ReadGrooveText(groove, DefaultGrooveText(0));
    StartGroove(groove, clock);
    GrooveEditor editor(groove, clock);
    // A question/answer drill of six pairs at 200 beats per minute, with tempo points.
    clock.SetMetre(1, 4, 4);
    clock.SetTempo(200);
    clock.ClearSequence();
    for (int i = 0; i < 12; ++i) {
        clock.AddStep(
            i % 2 == 0 ? std::string{45, 52, 57, 64, 69, 76} : std::string{46, 53, 58, 65, 70, 77},
            i / 2, 1 + i % 2);
    }
    {
        auto s = clock.Lock();
        s->cycleEnabled = true;
        s->cycleState = 1;
        s->tempoNotify = true;
    }
    clock.Reset();
    clock.LoadCurrentNotes();

    LockstepTiming timing;
    SteppedTime time;
    RecordingOutput output(time);
    SeededRandom random(5);
    Playback playback(clock, &commands, random, &timing);
    playback.Transposition = 2;
    std::map<CommandCode, int> ran;  // how often each command ran

    {
        const Counting count;
        playback.StartPlayback(&output, 4);
        for (std::int64_t ms = 1; ms < 120'000 && playback.ThreadAlive(); ++ms) {
            time.Set(ms * kNsPerMs);
            ASSERT_TRUE(timing.AdvanceTo(ms * kNsPerMs, [&] { return playback.ThreadAlive(); }));
            commands.Drain([&](CommandCode code, int) { ++ran[code]; });
            // What the window does meanwhile.
            switch (ms % 500) {
                case 100:
                    editor.CycleCell(GrooveModel::kFirstDrumRow + 3, static_cast<int>(ms % 16));
                    break;
                case 200:
                    editor.SetSoundChoice(GrooveModel::kFirstDrumRow, static_cast<int>(ms % 7));
                    editor.SetPan(GrooveModel::kChordRow, static_cast<int>(ms % 128));
                    break;
                case 300:
                    editor.SetVolume(GrooveModel::kChordRow, static_cast<int>(60 + ms % 60));
                    clock.SetTempo(static_cast<int>(180 + ms % 40));
                    break;
                case 400:
                    output.SetResult(ms < 3000 ? kMidiErrNotReady : kMidiOk);
                    break;
                default:
                    break;
            }
        }
        ASSERT_FALSE(playback.ThreadAlive());
        EXPECT_EQ(count.Others(), 0) << "the playback thread allocated";
    }
    playback.StopPlayback();
    playback.WaitForRunEnd();
    commands.Drain([&](CommandCode code, int) { ++ran[code]; });

    // The whole path was taken.
    EXPECT_EQ(ran[CommandCode::CountInClick], 4);
    EXPECT_GT(ran[CommandCode::BeatPosition], 40);
    EXPECT_GT(ran[CommandCode::StepChanged], 10);
    EXPECT_GT(ran[CommandCode::TempoPoint], 0);
    EXPECT_EQ(ran[CommandCode::MidiSendError], 1);
    EXPECT_EQ(ran[CommandCode::RunEnded], 1);
    EXPECT_EQ(commands.TakeLost(), 0u);
    std::map<int, int> struck;  // channel -> Note On messages
    int drumSoundChanges = 0;
    for (const TimedMessage& m : output.Messages()) {
        struck[WordChannel(m.word)] += StatusKind(m.word) == kNoteOnStatus ? 1 : 0;
        drumSoundChanges += m.word == NoteOffWord(kPercussionChannel, Data1(m.word), 0) ? 1 : 0;
    }
    for (int channel : {0, 1, 2, kPercussionChannel}) {
        EXPECT_GT(struck[channel], 0) << channel;
    }
    EXPECT_GT(drumSoundChanges, 0);
}

}  // namespace
}  // namespace kelwise
