#pragma once
// The minutes practised in each of the last 26 weeks, as bars; the last week ends today.

#include <QImage>

namespace kelwise {

struct ProgressSeries;

QImage WeeklyMinutesChart(const ProgressSeries& series, int scale);

}  // namespace kelwise
