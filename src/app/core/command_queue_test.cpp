#include "app/core/command_queue.h"

#include <gtest/gtest.h>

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
    constexpr int kEach = 3000;  // more than the reserved room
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
