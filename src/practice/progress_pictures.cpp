/*
 * Turns a picture name such as "PROGRESS?weeks;Width=840" into that chart drawn from a
 * ProgressView. The text after the prefix, up to the first ";", picks the chart in any letter
 * case. An optional Width parameter sets the width, held within the page's limits. A name that is
 * not a progress picture, or one naming no known chart, gives a null picture.
 */
#include "practice/progress_pictures.h"

#include "base/text_util.h"
#include "practice/calendar_chart.h"
#include "practice/level_chart.h"
#include "practice/progress_page.h"
#include "practice/tempo_chart.h"
#include "practice/weekly_minutes_chart.h"
#include "storage/params.h"

namespace kelwise {

bool IsProgressPictureName(std::string_view name) {
    return StartsWithNoCase(name, kProgressPicturePrefix);
}

QImage ProgressPicture(std::string_view name, const ProgressView& view, int scale) {
    if (!IsProgressPictureName(name)) {
        return {};
    }
    const std::string_view rest = name.substr(kProgressPicturePrefix.size());
    // "weeks;Width=840" gives "weeks"; without a ";", find returns npos and substr takes the whole
    // rest, so "WEEKS" alone gives "weeks".
    const std::string chart = LowerCase(rest.substr(0, rest.find(';')));
    // A width out of the limits gives the nearest within them; one that does not read, the
    // usual width.
    const int width = ProgressChartWidth(ParamInt(rest, "Width", kChartWidth).value);
    if (chart == kProgressCharts[0]) {
        return CalendarChart(view.series, view.today, scale, width);
    }
    if (chart == kProgressCharts[1]) {
        return WeeklyMinutesChart(view.series, scale, width);
    }
    if (chart == kProgressCharts[2]) {
        return LevelChart(view.series, scale, width);
    }
    if (chart == kProgressCharts[3]) {
        return TempoChart(view.series, view.today, view.tempoNames, scale, width);
    }
    return {};
}

}  // namespace kelwise
