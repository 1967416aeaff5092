#pragma once
// The minutes practised in each of the last 26 weeks, as bars; the last week ends today.

#include <QImage>

#include "practice/chart_canvas.h"

namespace kelwise {

struct ProgressSeries;

QImage WeeklyMinutesChart(const ProgressSeries& series, int scale, int width = kChartWidth);

}  // namespace kelwise
