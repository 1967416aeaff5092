#include "app/core/command_queue.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <thread>
#include <utility>
#include <vector>

namespace kelwise {
namespace {

using Ran = std::vector<std::pair<CommandCode, int>>;
using enum CommandCode;

TEST(CommandQueue, RunsCommandsInPostingOrderIncludingThosePostedWhileRunning) {
    CommandQueue queue;
    Ran ran;
    queue.PostCommand(OpenArchiveChord, 23);
    queue.PostCommand(PlayWorkingChord, 0);
    const int count = queue.Drain([&](CommandCode code, int argument) {
        ran.emplace_back(code, argument);
        if (code == OpenArchiveChord) {
            queue.PostCommand(DelayedRelease, 1);  // joins the end, after PlayWorkingChord
        }
    });
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ran, (Ran{{OpenArchiveChord, 23}, {PlayWorkingChord, 0}, {DelayedRelease, 1}}));
    EXPECT_TRUE(queue.Empty());
}

TEST(CommandQueue, WakesOncePerBatchAndAgainAfterADrain) {
    CommandQueue queue;
    int wakeUps = 0;
    queue.SetWakeUp([&] { ++wakeUps; });
    queue.PostCommand(StepChanged, 0);
    queue.PostCommand(BeatPosition, 0);
    EXPECT_EQ(wakeUps, 1);
    queue.Drain([](CommandCode, int) {});
    queue.PostCommand(StepChanged, 0);
    EXPECT_EQ(wakeUps, 2);
}

// The window watches this descriptor; it must be readable exactly while commands wait, or the
// window either misses them or wakes for nothing over and over.
bool Readable(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

TEST(CommandQueue, TheEventfdIsReadableWhileCommandsWait) {
    CommandQueue queue;
    ASSERT_GE(queue.WakeFd(), 0);
    EXPECT_FALSE(Readable(queue.WakeFd()));
    queue.PostCommand(StepChanged, 0);
    queue.PostCommand(BeatPosition, 401);
    EXPECT_TRUE(Readable(queue.WakeFd()));
    queue.Drain([&](CommandCode code, int) {
        if (code == StepChanged) {
            queue.PostCommand(BeatPosition, 402);  // runs in this drain: no wake-up left behind
        }
    });
    EXPECT_FALSE(Readable(queue.WakeFd()));
    queue.PostCommand(BeatPosition, 403);
    EXPECT_TRUE(Readable(queue.WakeFd()));
}

TEST(CommandQueue, ANestedDrainQuietsTheEventfdAndLeavesTheCommandsToTheRunningOne) {
    // A message box shown by a command runs the event loop: the notifier fires, the drain
    // started there must take the wake-up, or the loop would spin on a readable descriptor.
    CommandQueue queue;
    Ran ran;
    queue.PostCommand(MidiSendError, 3);
    queue.Drain([&](CommandCode code, int argument) {
        ran.emplace_back(code, argument);
        if (code == MidiSendError) {
            queue.PostCommand(StepChanged, 0);
            EXPECT_EQ(queue.Drain([](CommandCode, int) {}), 0);
            EXPECT_FALSE(Readable(queue.WakeFd()));
        }
    });
    EXPECT_EQ(ran, (Ran{{MidiSendError, 3}, {StepChanged, 0}}));
}

TEST(CommandQueue, TheRingIsReusedLapAfterLapAndAFullOneDropsAndCounts) {
    CommandQueue queue(8);
    ASSERT_EQ(queue.Capacity(), 8u);
    Ran ran;
    const auto record = [&](CommandCode code, int argument) { ran.emplace_back(code, argument); };
    for (int lap = 0; lap < 5; ++lap) {
        for (int i = 0; i < 6; ++i) {
            queue.PostCommand(BeatPosition, lap * 100 + i);
        }
        queue.Drain(record);
    }
    EXPECT_EQ(ran.size(), 30u);
    EXPECT_EQ(ran.back(), (std::pair{BeatPosition, 405}));
    EXPECT_EQ(queue.TakeLost(), 0u);

    ran.clear();
    for (int i = 0; i < 11; ++i) {
        queue.PostCommand(BeatPosition, i);
    }
    EXPECT_EQ(queue.Size(), 8u);
    EXPECT_EQ(queue.TakeLost(), 3u);
    EXPECT_EQ(queue.TakeLost(), 0u);
    queue.Drain(record);
    Ran first;
    for (int i = 0; i < 8; ++i) {
        first.emplace_back(BeatPosition, i);
    }
    EXPECT_EQ(ran, first);
    queue.PostCommand(StepChanged, 0);  // room again
    EXPECT_EQ(queue.Size(), 1u);
}

TEST(CommandQueue, ADrainInsideAHandlerLeavesTheCommandsToTheRunningDrain) {
    // A message box shown by a command runs the event loop, which may try to drain again.
    CommandQueue queue;
    Ran ran;
    int nested = -1;
    queue.PostCommand(MidiSendError, 3);
    queue.PostCommand(StepChanged, 0);
    queue.Drain([&](CommandCode code, int argument) {
        ran.emplace_back(code, argument);
        if (code == MidiSendError) {
            nested = queue.Drain([&](CommandCode c, int a) { ran.emplace_back(c, -a); });
        }
    });
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(ran, (Ran{{MidiSendError, 3}, {StepChanged, 0}}));
}

TEST(CommandQueue, CommandsFromOtherThreadsAllArriveInEachThreadsOrder) {
    CommandQueue queue;
    constexpr int kThreads = 4;
    constexpr int kEach = 3000;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&queue, t] {
            for (int i = 0; i < kEach; ++i) {
                // The poster's number in place of a code tells the threads apart.
                queue.PostCommand(static_cast<CommandCode>(t), i);
            }
        });
    }
    std::vector<int> next(kThreads, 0);
    int total = 0;
    bool ordered = true;
    const auto handle = [&](CommandCode code, int argument) {
        const auto poster = static_cast<std::size_t>(CodeNumber(code));
        ordered = ordered && argument == next[poster];
        ++next[poster];
        ++total;
    };
    while (total < kThreads * kEach) {
        queue.Drain(handle);
        if (total < kThreads * kEach) {
            std::this_thread::yield();
        }
    }
    for (std::thread& poster : posters) {
        poster.join();
    }
    queue.Drain(handle);
    EXPECT_TRUE(ordered);
    EXPECT_EQ(total, kThreads * kEach);
}

}  // namespace
}  // namespace kelwise
