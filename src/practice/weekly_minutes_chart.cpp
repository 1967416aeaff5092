/*
 * Draws each week's practice minutes as a green bar on a chart canvas. The day axis spans seven
 * days per entry, starting at the series' first day. The value axis starts at zero and is rounded
 * from a top of at least 10. When no week has any minutes, only the axes and an empty note are
 * drawn.
 */
#include "practice/weekly_minutes_chart.h"

#include <algorithm>

#include "practice/chart_canvas.h"
#include "practice/progress_series.h"

namespace kelwise {

namespace {

constexpr int kHeight = 200;

}  // namespace

QImage WeeklyMinutesChart(const ProgressSeries& series, int scale, int width) {
    Chart chart = NewChart(QStringLiteral("Minutes practised per week"), kHeight, scale, 0, width);
    QPainter painter(&chart.picture);
    const QRect& plot = chart.plot;
    const int weeks = static_cast<int>(series.minutesPerWeek.size());
    const DayScale days{series.firstDay, series.firstDay + weeks * 7};
    // An empty series gives 0, which takes the empty-note branch below.
    const int most = weeks == 0 ? 0 : std::ranges::max(series.minutesPerWeek);
    // The floor of 10 keeps a light schedule readable: a best week of 3 minutes still scales
    // against a top of 10 or more.
    const ValueScale values = ValueScale::Round(0, std::max(most, 10));
    DrawValueAxis(painter, plot, values, QStringLiteral("min"));
    DrawMonthAxis(painter, plot, days);
    if (most == 0) {
        DrawEmptyNote(painter, plot, QStringLiteral("No practice logged in these weeks yet."));
        painter.end();
        return chart.picture;
    }
    for (int week = 0; week < weeks; ++week) {
        const int minutes = series.minutesPerWeek[static_cast<std::size_t>(week)];
        // Weeks with zero or negative minutes get no bar.
        if (minutes <= 0) {
            continue;
        }
        const auto [left, right] = WeekBar(plot, days, week);
        const int top = values.YOf(plot, minutes);
        // The bar runs from the value's height down to one pixel above the plot's bottom edge.
        painter.fillRect(QRect(QPoint(left, top), QPoint(right, plot.bottom() - 1)),
                         kPracticeGreen);
    }
    painter.end();
    return chart.picture;
}

}  // namespace kelwise
