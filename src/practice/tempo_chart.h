#pragma once
// The tempo reached over the last 26 weeks by the drills practised most: one line per drill
// through the tempo at the end of each run, named in the legend by `names` (in the order of
// the series' drills).

#include <string>
#include <vector>

#include <QImage>

#include "practice/chart_canvas.h"

namespace kelwise {

struct ProgressSeries;

QImage TempoChart(const ProgressSeries& series, int today, const std::vector<std::string>& names,
                  int scale, int width = kChartWidth);

}  // namespace kelwise
