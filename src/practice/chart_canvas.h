#pragma once
// What the progress charts share: a white picture of the page's chart width with a title, a
// plot area, a value axis with round steps, a time axis labelled by months, a legend and the
// note an empty chart shows. Coordinates are picture pixels; the picture may be drawn at a
// higher scale for a high-density screen (chords/picture_text.h). UI thread only (text).

#include <string_view>
#include <utility>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include "practice/progress_page.h"

namespace kelwise {

// The usual width; a chart may be drawn wider or narrower (progress_page.h).
inline constexpr int kChartWidth = kProgressChartWidth;

struct Chart {
    QImage picture;
    QRect plot;         // the area the values are drawn in
    int legendTop = 0;  // the first legend row, under the time axis
};

// A white chart `height` pixels high with `title` at its top; the plot area leaves room for the
// value labels on the left, the time axis below and, with `legendRows`, a legend under it.
// A painter on the picture must end before the picture is handed over: a picture that is still
// painted on is copied whole.
// `width` is in page pixels.
Chart NewChart(const QString& title, int height, int scale, int legendRows = 0,
               int width = kChartWidth);

// A value axis from 0 (or `low`) to at least `high` in steps of 1, 2 or 5 times a power of ten.
struct ValueScale {
    double low = 0;
    double high = 1;
    double step = 1;
    static ValueScale Round(double low, double high, int steps = 5);
    int YOf(const QRect& plot, double value) const;
};

// Grid lines and their values left of the plot, `unit` above them.
void DrawValueAxis(QPainter& painter, const QRect& plot, const ValueScale& scale,
                   const QString& unit);

// Days from `firstDay` up to (not including) `endDay` across the plot.
struct DayScale {
    int firstDay = 0;
    int endDay = 1;
    double XOf(const QRect& plot, double day) const;
};

// The left and right edge of week `week`'s bar (weeks from `days.firstDay`), a gap between bars.
std::pair<int, int> WeekBar(const QRect& plot, const DayScale& days, int week);

// A tick and the month's short name under the plot at the first day of every month.
void DrawMonthAxis(QPainter& painter, const QRect& plot, const DayScale& days);

struct LegendEntry {
    QColor colour;
    QString label;
    bool line = false;  // a line sample instead of a box
};
// One row of entries from (left, top); returns the row's height.
int DrawLegend(QPainter& painter, int left, int top, const std::vector<LegendEntry>& entries);

// The note in the middle of an empty chart ("No practice logged yet.").
void DrawEmptyNote(QPainter& painter, const QRect& plot, const QString& note);

// "Jan" .. "Dec" for 1 .. 12, else "".
std::string_view ShortMonthName(int month);
// 0 Monday .. 6 Sunday.
int WeekdayOf(int day);

QFont ChartFont(bool bold = false);
inline const QColor kChartInk(64, 64, 64);
inline const QColor kChartGrid(224, 224, 224);
// The colour of practice: the map's green, darkened to read on white.
inline const QColor kPracticeGreen(0, 160, 0);

}  // namespace kelwise
