/*
 * Draws the practice calendar: 26 week columns of Monday-to-Sunday cells, each shaded by that
 * day's minutes from the progress series, on a chart from NewChart with one legend row. The cell
 * pitch follows the page width, and the chart's height grows with it so the seven rows still fit.
 * Month names go under the columns where a month changes, and a series with no practice gets a
 * note over the grid.
 */
#include "practice/calendar_chart.h"

#include <algorithm>
#include <array>

#include "base/day_numbers.h"
#include "chords/picture_text.h"
#include "practice/chart_canvas.h"
#include "practice/progress_series.h"

namespace kelwise {

namespace {

constexpr int kHeight = 210;  // at the usual width
constexpr int kCellGap = 3;
constexpr int kPitch = 17;  // a cell and the gap after it, in a chart of the usual width
constexpr int kMinPitch = 11;
constexpr int kMaxPitch = 30;
constexpr int kColumns = 26;

// Minutes from which a day takes the next shade.
constexpr std::array<int, 4> kShadeFrom = {1, 10, 20, 40};

// Counts how many thresholds the minutes reach and mixes white toward kPracticeGreen by that
// share. Example: 15 minutes reach 1 and 10, giving strength 0.5, so red 0 becomes 127 and green
// 160 becomes 207; zero minutes give light grey.
QColor ShadeOf(int minutes) {
    int shade = 0;
    for (const int from : kShadeFrom) {
        shade += minutes >= from ? 1 : 0;
    }
    if (shade == 0) {
        return {235, 235, 235};
    }
    const double strength = shade / static_cast<double>(kShadeFrom.size());
    const auto mix = [strength](int full) {
        return static_cast<int>(255 - (255 - full) * strength);
    };
    return {mix(kPracticeGreen.red()), mix(kPracticeGreen.green()), mix(kPracticeGreen.blue())};
}

std::vector<LegendEntry> Legend() {
    // Each swatch samples the shade at its band's lower threshold, so it matches ShadeOf exactly.
    return {{ShadeOf(0), QStringLiteral("no practice")},
            {ShadeOf(1), QStringLiteral("1–9 min")},
            {ShadeOf(10), QStringLiteral("10–19 min")},
            {ShadeOf(20), QStringLiteral("20–39 min")},
            {ShadeOf(40), QStringLiteral("40 min or more")}};
}

}  // namespace

QImage CalendarChart(const ProgressSeries& series, int today, int scale, int width) {
    // A wider chart has bigger days rather than empty room beside them.
    width = ProgressChartWidth(width);
    // Example: a chart 130 pixels wider than kChartWidth gets pitch 17 + 5 = 22 and cells 19 wide,
    // and its height grows by 7 × 5 = 35; integer division drops partial steps, and the clamp
    // keeps the pitch within 11 .. 30.
    const int pitch = std::clamp(kPitch + (width - kChartWidth) / kColumns, kMinPitch, kMaxPitch);
    const int side = pitch - kCellGap;  // of a day's square
    Chart chart = NewChart(QStringLiteral("Days practised in the last 26 weeks"),
                           kHeight + 7 * (pitch - kPitch), scale, 1, width);
    QPainter painter(&chart.picture);
    painter.setFont(ChartFont());
    const QFontMetrics metrics(painter.font());
    const QRect& plot = chart.plot;

    // Whole weeks, Monday to Sunday, the last one holding today.
    const int firstMonday = today - WeekdayOf(today) - (kColumns - 1) * 7;
    const int top = plot.top();
    for (const auto& [row, name] :
         {std::pair{0, "Mon"}, std::pair{2, "Wed"}, std::pair{4, "Fri"}, std::pair{6, "Sun"}}) {
        DrawTextAt(painter, plot.left() - 8 - metrics.horizontalAdvance(QString::fromLatin1(name)),
                   top + row * pitch + (side - metrics.height()) / 2, QString::fromLatin1(name),
                   kChartInk);
    }
    int lastMonth = 0;
    int labelsEnd = 0;
    for (int column = 0; column < kColumns; ++column) {
        const int x = plot.left() + column * pitch;
        const int monday = firstMonday + column * 7;
        for (int row = 0; row < 7; ++row) {
            const int day = monday + row;
            // Days after today are left blank, so the last column may be short.
            if (day > today) {
                break;
            }
            const int index = day - series.firstDay;
            // Days outside the series count as zero minutes.
            const int minutes = index >= 0 && index < static_cast<int>(series.minutesPerDay.size())
                                    ? series.minutesPerDay[static_cast<std::size_t>(index)]
                                    : 0;
            const QRect cell(x, top + row * pitch, side, side);
            painter.fillRect(cell, ShadeOf(minutes));
            if (day == today) {
                painter.setPen(QPen(Qt::black, 1));
                painter.drawRect(cell.adjusted(0, 0, -1, -1));
            }
        }
        // The month's name under the first week that starts in it.
        const int month = CivilTimeOf(monday + 6).month;
        // Labels by the month of the week's Sunday; a label that would overlap the previous one is
        // skipped without updating lastMonth, so the next column clear of it takes the label.
        if (month != lastMonth && x >= labelsEnd) {
            lastMonth = month;
            const std::string_view name = ShortMonthName(month);
            const QString label =
                QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
            DrawTextAt(painter, x, top + 7 * pitch + 2, label, kChartInk);
            labelsEnd = x + metrics.horizontalAdvance(label) + 4;
        }
    }
    DrawLegend(painter, plot.left(), chart.legendTop, Legend());
    // Checks the whole series, not only the shown weeks; an empty series also gets the note.
    if (std::ranges::all_of(series.minutesPerDay, [](int minutes) { return minutes == 0; })) {
        const QRect grid(plot.left(), top, kColumns * pitch, 7 * pitch);
        const QString note = QStringLiteral("No practice logged in these weeks yet.");
        const QRect box = metrics.boundingRect(grid, Qt::AlignCenter, note).adjusted(-8, -4, 8, 4);
        // The white box keeps the note readable over the shaded cells.
        painter.fillRect(box, Qt::white);
        DrawEmptyNote(painter, box, note);
    }
    painter.end();
    return chart.picture;
}

}  // namespace kelwise
