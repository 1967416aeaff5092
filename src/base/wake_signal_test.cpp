/*
 * Checks that a burst of notifications from another thread makes the descriptor readable and that
 * one Clear empties it, so that only a new notification wakes again.
 */
#include "base/wake_signal.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <thread>

namespace kelwise {
namespace {

// Polls the descriptor once; a timeout of 0 just looks without waiting.
bool Readable(const WakeSignal& wake, int timeoutMs) {
    pollfd watched{wake.Fd(), POLLIN, 0};
    return ::poll(&watched, 1, timeoutMs) == 1 && (watched.revents & POLLIN) != 0;
}

TEST(WakeSignal, WakeUpsFromAnotherThreadMergeUntilCleared) {
    const WakeSignal wake;
    ASSERT_GE(wake.Fd(), 0);
    EXPECT_FALSE(Readable(wake, 0));
    EXPECT_FALSE(wake.Clear());

    // The sender notifies 1000 times before the join, so all writes are done before the check.
    std::thread sender([&wake] {
        for (int i = 0; i < 1000; ++i) {
            wake.Notify();
        }
    });
    sender.join();
    // The 1000 ms timeout is only a margin; the counter is already non-zero here.
    EXPECT_TRUE(Readable(wake, 1000));
    EXPECT_TRUE(wake.Clear());
    // One clear takes them all; the next wake-up is a new one.
    EXPECT_FALSE(Readable(wake, 0));
    wake.Notify();
    EXPECT_TRUE(Readable(wake, 0));
}

}  // namespace
}  // namespace kelwise
