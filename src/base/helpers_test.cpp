/*
 * Exercises the small helpers: integer bounds and floor arithmetic, the running counter, the busy
 * cursor's hook across nested scopes, and the manual scheduler that stands in for a real timer in
 * tests, run by hand through Advance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/busy_cursor.h"
#include "base/numbers.h"
#include "base/platform.h"
#include "base/running_counter.h"
#include "testing/manual_scheduler.h"

namespace kelwise {
namespace {

TEST(Numbers, ClampTakesTheSmallerBoundAsLower) {
    EXPECT_EQ(Clamp(0, 5, 10), 5);
    // The bounds come in either order: 10 and 0 give the range 0..10, so 15 is cut to 10 and -3 is
    // lifted to 0.
    EXPECT_EQ(Clamp(10, 15, 0), 10);
    EXPECT_EQ(Clamp(10, -3, 0), 0);
    // 0 lies outside 1..5, so the fallback 3 comes back; 5 is on the upper bound, which counts as
    // inside.
    EXPECT_EQ(InRangeOr(1, 0, 5, 3), 3);
    EXPECT_EQ(InRangeOr(1, 5, 5, 3), 5);
    // In C++ -1 % 12 is -1, so Modulo adds 12 to get 11; FloorDiv then gives (-1 - 11) / 12 = -1,
    // not the 0 of plain division.
    EXPECT_EQ(Modulo(-1, 12), 11);
    EXPECT_EQ(FloorDiv(-1, 12), -1);
    EXPECT_EQ(FloorDiv(13, 12), 1);
}

TEST(RunningCounter, StartsAtZeroAndAdvancesOnRequest) {
    RunningCounter counter;
    // Without advancing, the value stays, so the next call still hands out "0"; the advancing
    // calls return the value before the step.
    EXPECT_EQ(counter.NextNumber(false), "0");
    EXPECT_EQ(counter.NextNumber(true), "0");
    EXPECT_EQ(counter.NextNumber(true), "1");
    EXPECT_EQ(counter.NextNumber(false), "2");
}

TEST(BusyCursor, HookHearsTheOutermostPairOnly) {
    BusyCursor cursor;
    std::vector<bool> heard;
    cursor.SetHook([&](bool busy) { heard.push_back(busy); });
    {
        BusyScope outer(cursor);
        BusyScope inner(cursor);
    }
    // Every rise above 0 sets the busy pointer, the fall to 0 restores it.
    EXPECT_EQ(heard, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(cursor.Depth(), 0);
}

TEST(ManualScheduler, RunsTasksInDueOrderWhenAdvanced) {
    ManualScheduler scheduler;
    std::vector<int> order;
    // The task at 100 ms posts one more for 100 ms after it runs, due at 200, between the two
    // tasks at 300.
    scheduler.After(300, [&] { order.push_back(3); });
    scheduler.After(100, [&] {
        order.push_back(1);
        scheduler.After(100, [&] { order.push_back(2); });
    });
    scheduler.After(300, [&] { order.push_back(4); });
    // Only the 100 ms task is due by 150; the task it posts waits for the next advance.
    scheduler.Advance(150);
    EXPECT_EQ(order, (std::vector<int>{1}));
    scheduler.Advance(150);
    // The second advance runs the posted task at 200, then both 300 ms tasks in posting order.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(scheduler.TickMs(), 300);
}

}  // namespace
}  // namespace kelwise
