/*
 * Draws the "Drills at each level" chart as one stacked bar per week from `series.levelsPerWeek`.
 * NewChart supplies the picture and its plot area, the value and month axes and the legend are
 * drawn next, and then every week's counts are stacked from the bottom in level order. Each level
 * keeps the same colour in the legend and in the bars. A series in which no week has a positive
 * total gets a note instead of bars.
 */
#include "practice/level_chart.h"

#include <algorithm>
#include <numeric>

#include "chords/knowledge_map.h"
#include "chords/picture_text.h"
#include "practice/chart_canvas.h"
#include "practice/progress_series.h"

namespace kelwise {

namespace {

constexpr int kHeight = 230;

// The level's colour on the knowledge map; a due review is white there.
QColor ColourOf(int level) {
    // The map colour is looked up by the character '1' + level, so level 0 asks for '1' and level
    // 2 for '3'.
    return level == kLevelDue ? QColor(Qt::white)
                              : ToQColor(MapLevelColour(static_cast<char>('1' + level)));
}

// The names are indexed by level, so the legend lists the levels in the same order that the bars
// stack them.
std::vector<LegendEntry> Legend() {
    const char* const names[kProgressLevels] = {"Hard", "Medium", "Easy", "Mastered",
                                                "due for review"};
    std::vector<LegendEntry> entries;
    for (int level = 0; level < kProgressLevels; ++level) {
        entries.push_back({ColourOf(level), QString::fromLatin1(names[level])});
    }
    return entries;
}

}  // namespace

QImage LevelChart(const ProgressSeries& series, int scale, int width) {
    Chart chart = NewChart(QStringLiteral("Drills at each level"), kHeight, scale, 1, width);
    QPainter painter(&chart.picture);
    const QRect& plot = chart.plot;
    const int weeks = static_cast<int>(series.levelsPerWeek.size());
    // The month axis covers whole weeks from `firstDay`; 26 weeks span 182 days.
    const DayScale days{series.firstDay, series.firstDay + weeks * 7};
    int most = 0;
    for (const auto& levels : series.levelsPerWeek) {
        most = std::max(most, std::accumulate(levels.begin(), levels.end(), 0));
    }
    // The scale reaches at least 5, so a chart whose busiest week has 3 drills still gets a usable
    // axis.
    const ValueScale values = ValueScale::Round(0, std::max(most, 5));
    DrawValueAxis(painter, plot, values, QStringLiteral("drills"));
    DrawMonthAxis(painter, plot, days);
    DrawLegend(painter, plot.left(), chart.legendTop, Legend());
    // `most` starts at 0, so it stays 0 only when no week's total is above zero.
    if (most == 0) {
        DrawEmptyNote(painter, plot, QStringLiteral("No drill rated yet."));
        painter.end();
        return chart.picture;
    }
    painter.setPen(kChartInk);
    for (int week = 0; week < weeks; ++week) {
        const auto [left, right] = WeekBar(plot, days, week);
        // `below` is the running height of the stack. With counts 2, 0 and 3, the first segment
        // spans 0 to 2, the empty level is skipped and the third spans 2 to 5.
        int below = 0;
        for (int level = 0; level < kProgressLevels; ++level) {
            const int count =
                series
                    .levelsPerWeek[static_cast<std::size_t>(week)][static_cast<std::size_t>(level)];
            if (count <= 0) {
                continue;
            }
            const int bottom = values.YOf(plot, below);
            below += count;
            const int top = values.YOf(plot, below);
            painter.setBrush(ColourOf(level));
            painter.drawRect(
                QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(0, 0, -1, -1));
        }
    }
    // The brush is cleared before the painter ends.
    painter.setBrush(Qt::NoBrush);
    painter.end();
    return chart.picture;
}

}  // namespace kelwise
