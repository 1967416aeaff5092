/*
 * Draws one chart image of drill tempos over time. At most four drills are shown, one per line
 * colour, and any further series are ignored. Each drill's runs are first filtered to the chart's
 * day range. The slowest and fastest remaining tempos then set the value axis. Axes are drawn
 * before the lines, so an empty chart still shows them along with a note. The legend puts the
 * drills' names in two columns below the plot.
 */
#include "practice/tempo_chart.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chords/picture_text.h"
#include "practice/chart_canvas.h"
#include "practice/progress_series.h"

namespace kelwise {

namespace {

constexpr int kHeight = 250;
constexpr int kLegendColumns = 2;
constexpr int kLegendColumnWidth = 270;
// Apart from the level colours, so that a line is not read as a level.
const std::array<QColor, 4> kLineColours = {QColor(0, 90, 200), QColor(220, 110, 0),
                                            QColor(150, 0, 150), QColor(0, 140, 140)};

// The runs inside the chart's weeks.
std::vector<std::pair<double, int>> PointsWithin(const DrillTempoSeries& drill,
                                                 const DayScale& days) {
    std::vector<std::pair<double, int>> points;
    for (const auto& [when, tempo] : drill.points) {
        // Runs without a positive tempo are dropped, so they cannot drag the scale down to 0.
        if (when >= days.firstDay && when < days.endDay + 1 && tempo > 0) {
            points.emplace_back(when, tempo);
        }
    }
    return points;
}

}  // namespace

QImage TempoChart(const ProgressSeries& series, int today, const std::vector<std::string>& names,
                  int scale, int width) {
    // Rows of the legend are rounded up: 3 drills in 2 columns need 2 rows. At least one row is
    // reserved even when no drill is shown.
    const std::size_t drills = std::min(series.tempos.size(), kLineColours.size());
    const int legendRows = static_cast<int>((drills + kLegendColumns - 1) / kLegendColumns);
    Chart chart = NewChart(QStringLiteral("Tempo reached by the drills practised most"), kHeight,
                           scale, std::max(legendRows, 1), width);
    QPainter painter(&chart.picture);
    const QRect& plot = chart.plot;
    // Day numbers of runs carry the time of day; the last day ends at the right edge.
    const DayScale days{series.firstDay, today + 1};

    std::vector<std::vector<std::pair<double, int>>> lines;
    int slowest = 0;
    int fastest = 0;
    for (std::size_t d = 0; d < drills; ++d) {
        lines.push_back(PointsWithin(series.tempos[d], days));
        for (const auto& [when, tempo] : lines.back()) {
            // 0 marks "not yet set" for slowest, which is sound because every kept tempo is
            // positive.
            slowest = slowest == 0 ? tempo : std::min(slowest, tempo);
            fastest = std::max(fastest, tempo);
        }
    }
    // With no points, a fixed 60..120 range is used. Otherwise the range is padded by 5 BPM on
    // each side, so runs from 80 to 130 ask for 75..135.
    const ValueScale values =
        fastest == 0 ? ValueScale::Round(60, 120) : ValueScale::Round(slowest - 5, fastest + 5, 4);
    DrawValueAxis(painter, plot, values, QStringLiteral("BPM"));
    DrawMonthAxis(painter, plot, days);
    // The painter must be ended before the image is returned, on this path as on the last one.
    if (fastest == 0) {
        DrawEmptyNote(painter, plot, QStringLiteral("No drill run logged in these weeks yet."));
        painter.end();
        return chart.picture;
    }

    // Antialiasing is on only for the lines and dots, and is switched off again before the legend
    // is drawn.
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t d = 0; d < lines.size(); ++d) {
        QPolygonF line;
        for (const auto& [when, tempo] : lines[d]) {
            line << QPointF(days.XOf(plot, when), values.YOf(plot, tempo));
        }
        painter.setPen(QPen(kLineColours[d], 2));
        painter.drawPolyline(line);
        // The brush fills the dots and is cleared afterwards, so later shapes are not filled with
        // this drill's colour.
        painter.setBrush(kLineColours[d]);
        for (const QPointF& point : line) {
            painter.drawEllipse(point, 2.5, 2.5);
        }
        painter.setBrush(Qt::NoBrush);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QFontMetrics metrics(ChartFont());
    for (std::size_t d = 0; d < drills; ++d) {
        // Drills with no given name are labelled by their series key.
        const std::string& name = d < names.size() ? names[d] : series.tempos[d].key;
        const QString label =
            metrics.elidedText(ToQString(name), Qt::ElideRight, kLegendColumnWidth - 30);
        // Legend entries fill rows left to right: drill 2 goes to column 0, row 1, and drill 3 to
        // column 1, row 1.
        const int column = static_cast<int>(d) % kLegendColumns;
        const int row = static_cast<int>(d) / kLegendColumns;
        DrawLegend(painter, plot.left() + column * kLegendColumnWidth,
                   chart.legendTop + row * (metrics.height() + 4),
                   {{kLineColours[d], label, true}});
    }
    painter.end();
    return chart.picture;
}

}  // namespace kelwise
