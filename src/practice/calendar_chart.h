#pragma once
// The calendar of the progress page: the last 26 weeks as columns of Monday .. Sunday, each day
// shaded by the minutes practised on it, today outlined.

#include <QImage>

namespace kelwise {

struct ProgressSeries;

QImage CalendarChart(const ProgressSeries& series, int today, int scale);

}  // namespace kelwise
