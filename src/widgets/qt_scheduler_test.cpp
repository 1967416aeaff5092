#include "widgets/qt_scheduler.h"

#include <memory>
#include <string>

#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include "testing/widget_events.h"

namespace kelwise {
namespace {

// The scheduler runs on Qt's real timers. These tests wait for what must happen with a generous
// deadline and check only what holds however late the event loop runs on a busy machine.

// Runs the event loop until `done` or a generous deadline.
template <typename Done>
void RunUntil(Done done) {
    QDeadlineTimer deadline(60'000);
    while (!done() && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

TEST(QtScheduler, RunsTasksInOrderOfTheirTime) {
    testing_support::App();
    QtScheduler scheduler;
    std::string order;
    scheduler.After(30, [&] { order += 'c'; });
    scheduler.After(0, [&] { order += 'a'; });
    scheduler.After(10, [&] {
        order += 'b';
        scheduler.After(0, [&] { order += 'B'; });  // a task may schedule the next
    });
    RunUntil([&] { return order.size() == 4; });
    // B is due when b runs: before c when b runs on time, after it when the loop ran late.
    EXPECT_TRUE(order == "abBc" || order == "abcB") << order;
}

TEST(QtScheduler, DropsWhatIsPendingWhenDestroyed) {
    testing_support::App();
    bool ran = false;
    auto scheduler = std::make_unique<QtScheduler>();
    scheduler->After(0, [&] { ran = true; });
    scheduler.reset();
    QtScheduler other;
    bool later = false;
    other.After(20, [&] { later = true; });
    RunUntil([&] { return later; });
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace kelwise
