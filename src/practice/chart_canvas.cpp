/*
 * Supplies the drawing pieces the progress charts share. NewChart makes the white picture, draws
 * the title and returns the plot rectangle and the legend row. ValueScale and DayScale map values
 * and day numbers to pixels inside that rectangle, and the axis, bar, legend and note helpers draw
 * with them on the caller's QPainter. Month and weekday helpers turn day numbers into axis labels.
 */
#include "practice/chart_canvas.h"

#include <algorithm>
#include <cmath>

#include "base/day_numbers.h"
#include "chords/picture_text.h"

namespace kelwise {

namespace {

constexpr int kMargin = 8;
constexpr int kTitleHeight = 22;
constexpr int kUnitHeight = 18;
constexpr int kValueLabelsWidth = 44;
constexpr int kMonthLabelsHeight = 18;
constexpr int kLegendRowHeight = 18;
constexpr int kSwatch = 10;
constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Rounds to the nearest whole number, halves away from zero (2.5 gives 3), so axis labels never
// show decimals.
QString NumberText(double value) {
    return QString::number(static_cast<long long>(std::llround(value)));
}

}  // namespace

QFont ChartFont(bool bold) {
    return PictureFont(bold ? 10 : 8, bold);
}

Chart NewChart(const QString& title, int height, int scale, int legendRows, int width) {
    width = ProgressChartWidth(width);
    Chart chart{NewPicture(width, height, QImage::Format_RGB32, scale), {}};
    chart.picture.fill(Qt::white);
    QPainter painter(&chart.picture);
    painter.setFont(ChartFont(true));
    // The title sits half a margin below the top, in the bold font.
    DrawTextAt(painter, kMargin, kMargin / 2, title, Qt::black);
    // Room for the unit above the value labels.
    const int top = kTitleHeight + kUnitHeight;
    // Example: height 200 with one legend row puts the plot's bottom at 200 - 18 - 18 - 4 = 160
    // and the legend at 180.
    const int bottom = height - kMonthLabelsHeight - legendRows * kLegendRowHeight - kMargin / 2;
    chart.plot = QRect(QPoint(kValueLabelsWidth, top), QPoint(width - kMargin * 2, bottom));
    chart.legendTop = bottom + kMonthLabelsHeight + 2;
    return chart;
}

ValueScale ValueScale::Round(double low, double high, int steps) {
    ValueScale scale;
    // An empty or reversed range is widened to one unit, so the logarithm below gets a positive
    // argument.
    if (!(high > low)) {
        high = low + 1;
    }
    const double raw = (high - low) / std::max(steps, 1);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    scale.step = power;
    // Takes the smallest of 1, 2, 5 and 10 times the power that covers the raw step. Example: 0 ..
    // 37 in 5 steps gives raw 7.4, power 1, step 10 and an axis from 0 to 40.
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        scale.step = factor * power;
        if (scale.step >= raw) {
            break;
        }
    }
    // Steps below 1 are raised to 1, so the axis never counts in fractions: 0 .. 1 in 5 steps
    // would step by 0.2 and steps by 1 instead.
    scale.step = std::max(scale.step, 1.0);
    scale.low = std::floor(low / scale.step) * scale.step;
    // high is always at least one step above low.
    scale.high = std::max(std::ceil(high / scale.step) * scale.step, scale.low + scale.step);
    return scale;
}

int ValueScale::YOf(const QRect& plot, double value) const {
    // Values outside low .. high are pinned to the plot's edges; Round guarantees high > low.
    const double t = (value - low) / (high - low);
    return plot.bottom() - static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * plot.height()));
}

void DrawValueAxis(QPainter& painter, const QRect& plot, const ValueScale& scale,
                   const QString& unit) {
    painter.setFont(ChartFont());
    const QFontMetrics metrics(painter.font());
    // Half a step of slack lets the top line be drawn despite rounding in the repeated additions.
    for (double value = scale.low; value <= scale.high + scale.step / 2; value += scale.step) {
        const int y = scale.YOf(plot, value);
        // The line at low is the baseline, drawn in ink; the others are grid lines.
        painter.setPen(value == scale.low ? kChartInk : kChartGrid);
        painter.drawLine(plot.left(), y, plot.right(), y);
        const QString text = NumberText(value);
        DrawTextAt(painter, plot.left() - 6 - metrics.horizontalAdvance(text),
                   y - metrics.height() / 2, text, kChartInk);
    }
    painter.setPen(kChartInk);
    painter.drawLine(plot.left(), plot.top(), plot.left(), plot.bottom());
    // Beside the axis's top, clear of the top value's label.
    DrawTextAt(painter, plot.left() + 4, plot.top() - metrics.height() - 2, unit, kChartInk);
}

double DayScale::XOf(const QRect& plot, double day) const {
    // At least one day wide, so a scale whose endDay is not above firstDay does not divide by
    // zero.
    const double span = std::max(endDay - firstDay, 1);
    return plot.left() + (day - firstDay) * plot.width() / span;
}

std::pair<int, int> WeekBar(const QRect& plot, const DayScale& days, int week) {
    const int start = days.firstDay + week * 7;
    const int left = static_cast<int>(std::lround(days.XOf(plot, start)));
    const int right = static_cast<int>(std::lround(days.XOf(plot, start + 7)));
    // A fifth of the week's width on each side, at least one pixel: a week 35 pixels wide gives a
    // bar from 7 to 28 within it.
    const int gap = std::max((right - left) / 5, 1);
    return {left + gap, right - gap};
}

void DrawMonthAxis(QPainter& painter, const QRect& plot, const DayScale& days) {
    painter.setFont(ChartFont());
    // Checks every day of the range and ticks only the first days of months; a range with none
    // draws nothing.
    for (int day = days.firstDay; day < days.endDay; ++day) {
        const CivilTime date = CivilTimeOf(day);
        if (date.day != 1) {
            continue;
        }
        const int x = static_cast<int>(std::lround(days.XOf(plot, day)));
        painter.setPen(kChartInk);
        painter.drawLine(x, plot.bottom(), x, plot.bottom() + 4);
        const std::string_view month = ShortMonthName(date.month);
        DrawTextAt(painter, x + 2, plot.bottom() + 3,
                   QString::fromLatin1(month.data(), static_cast<qsizetype>(month.size())),
                   kChartInk);
    }
}

int DrawLegend(QPainter& painter, int left, int top, const std::vector<LegendEntry>& entries) {
    painter.setFont(ChartFont());
    const QFontMetrics metrics(painter.font());
    const int middle = top + metrics.height() / 2;
    int x = left;
    for (const LegendEntry& entry : entries) {
        // Line samples take kSwatch + 4 pixels and boxes kSwatch; each label starts 4 pixels after
        // its sample, and the next entry starts 14 after the label.
        if (entry.line) {
            painter.setPen(QPen(entry.colour, 2));
            painter.drawLine(x, middle, x + kSwatch + 4, middle);
            x += kSwatch + 4;
        } else {
            painter.setPen(kChartInk);
            painter.setBrush(entry.colour);
            painter.drawRect(x, middle - kSwatch / 2, kSwatch, kSwatch);
            painter.setBrush(Qt::NoBrush);
            x += kSwatch;
        }
        DrawTextAt(painter, x + 4, top, entry.label, kChartInk);
        x += 4 + metrics.horizontalAdvance(entry.label) + 14;
    }
    // The height of one text line or of the swatch, whichever is taller.
    return std::max(metrics.height(), kSwatch);
}

void DrawEmptyNote(QPainter& painter, const QRect& plot, const QString& note) {
    painter.setFont(ChartFont());
    painter.setPen(QColor(128, 128, 128));
    painter.drawText(plot, Qt::AlignCenter, note);
}

std::string_view ShortMonthName(int month) {
    // A month outside 1 .. 12 gives an empty view rather than reading past kMonths.
    return month >= 1 && month <= 12 ? kMonths[month - 1] : std::string_view();
}

int WeekdayOf(int day) {
    // Day 0, 30 December 1899, was a Saturday.
    return ((day + 5) % 7 + 7) % 7;
}

}  // namespace kelwise
