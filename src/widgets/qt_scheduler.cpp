/*
 * Each task becomes a precise single-shot Qt timer owned by context_, and negative delays run as
 * 0.
 */
#include "widgets/qt_scheduler.h"

#include <algorithm>
#include <utility>

#include <QTimer>

namespace kelwise {

void QtScheduler::After(int ms, std::function<void()> task) {
    QTimer::singleShot(std::max(ms, 0), Qt::PreciseTimer, &context_, std::move(task));
}

}  // namespace kelwise
