#include "playback/hi_res_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace kelwise {
namespace {

using namespace std::chrono_literals;

// The timer keeps real time, so these tests do too. A wait for ticks ends as soon as they came,
// within a generous bound; the short pauses only give a wrong tick the chance to show and cannot
// fail a correct timer.
bool WaitFor(const std::atomic<int>& counter, int atLeast) {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (counter.load() < atLeast) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(HiResTimer, TicksOnItsOwnThreadUntilDisabled) {
    THiResTimer timer;
    std::atomic<int> ticks{0};
    std::atomic<bool> onCaller{false};
    const auto caller = std::this_thread::get_id();
    timer.OnTimer = [&](THiResTimer&) {
        onCaller = onCaller || std::this_thread::get_id() == caller;
        ++ticks;
    };
    timer.SetInterval(2);
    EXPECT_FALSE(timer.Enabled());
    timer.SetEnabled(true);
    timer.SetEnabled(true);  // already on: nothing changes
    EXPECT_TRUE(WaitFor(ticks, 5));
    timer.SetEnabled(false);
    const int stopped = ticks.load();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ticks.load(), stopped) << "a tick after disabling returned";
    EXPECT_FALSE(onCaller.load());
}

TEST(HiResTimer, IntervalChangeAppliesWhileRunning) {
    THiResTimer timer;
    std::atomic<int> ticks{0};
    timer.OnTimer = [&](THiResTimer&) { ++ticks; };
    timer.SetInterval(60'000);
    timer.SetEnabled(true);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ticks.load(), 0);
    timer.SetInterval(1);
    EXPECT_TRUE(WaitFor(ticks, 3));
    EXPECT_EQ(timer.Interval(), 1u);
}

TEST(HiResTimer, HandlerMayDisableItsOwnTimer) {
    THiResTimer timer;
    std::atomic<int> ticks{0};
    timer.OnTimer = [&](THiResTimer& sender) {
        ++ticks;
        sender.SetEnabled(false);
    };
    timer.SetInterval(1);
    timer.SetEnabled(true);
    EXPECT_TRUE(WaitFor(ticks, 1));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ticks.load(), 1);
    EXPECT_FALSE(timer.Enabled());
    timer.SetEnabled(true);  // and it can be started again
    EXPECT_TRUE(WaitFor(ticks, 2));
}

}  // namespace
}  // namespace kelwise
