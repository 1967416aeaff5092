#pragma once
// The drills at each level at the end of each of the last 26 weeks, as stacked bars in the
// knowledge map's colours: Hard, Medium, Easy, Mastered, and the reviews that had fallen due.

#include <QImage>

#include "practice/chart_canvas.h"

namespace kelwise {

struct ProgressSeries;

QImage LevelChart(const ProgressSeries& series, int scale, int width = kChartWidth);

}  // namespace kelwise
