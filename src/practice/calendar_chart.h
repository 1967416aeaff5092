#pragma once
// The calendar of the progress page: the last 26 weeks as columns of Monday .. Sunday, each day
// shaded by the minutes practised on it, today outlined.

#include <QImage>

#include "practice/chart_canvas.h"

namespace kelwise {

struct ProgressSeries;

// `width` in page pixels: the days' cells grow with it.
QImage CalendarChart(const ProgressSeries& series, int today, int scale, int width = kChartWidth);

}  // namespace kelwise
