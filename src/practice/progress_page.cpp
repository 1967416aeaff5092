/*
 * Builds the Progress page and the data behind its tempo charts. The page is an HTML table of the
 * figures followed by one picture per entry of kProgressCharts. ComputeProgressView loads the
 * profile's log and derives the series for today's practice day. It then names each tempo series
 * from the plan catalogue. ProgressViewCache recomputes that view only when the profile, its
 * stored log text or the practice day changes; otherwise it refreshes just the names.
 */
#include "practice/progress_page.h"

#include <algorithm>
#include <unordered_map>

#include "base/day_numbers.h"
#include "base/platform.h"
#include "practice/practice_log.h"
#include "practice/practice_plan.h"
#include "practice/skill_records.h"

namespace kelwise {

namespace {

constexpr std::string_view kKindNames[] = {"Finger training", "Reading drill", "Ear-training"};

// The kind digit leads the drill's key.
std::string_view KindName(std::string_view key) {
    // An empty key reads as '0', and any lead outside '1'..'3' falls to "Drill", so kKindNames
    // stays in range. For example, "2..." gives "Reading drill".
    const char kind = key.empty() ? '0' : key.front();
    return kind >= '1' && kind <= '3' ? kKindNames[kind - '1'] : "Drill";
}

std::string DrillName(const DrillTempoSeries& drill,
                      const std::unordered_map<std::string_view, const PlanDrill*>& byKey) {
    const std::string kind(KindName(drill.key));
    // The catalogue's chord naming is preferred over the one kept with the series. A drill missing
    // from the catalogue keeps its stored chords, or only its kind when none are stored.
    if (const auto known = byKey.find(drill.key); known != byKey.end()) {
        return kind + ", " + known->second->chords;
    }
    return drill.chords.empty() ? kind : kind + ", " + drill.chords;
}

std::string Plural(long long count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string TimeText(long long seconds) {
    // Rounds to the nearest minute: 89 seconds are "1 minute" and 90 are "2 minutes". From an hour
    // on, 3720 seconds read "1 h 2 min".
    const long long minutes = (seconds + 30) / 60;
    if (minutes < 60) {
        return Plural(minutes, "minute", "minutes");
    }
    return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

std::string Figure(std::string_view name, const std::string& value) {
    return "<tr><td>" + std::string(name) + "</td><td align=right><b>" + value + "</b></td></tr>";
}

std::vector<std::string> TempoNames(const ProgressSeries& series,
                                    const std::vector<PlanDrill>& catalogue) {
    // The views point into the catalogue's keys, so the catalogue must not change while the map is
    // used. With a duplicate key, emplace keeps the first drill.
    std::unordered_map<std::string_view, const PlanDrill*> byKey;
    for (const PlanDrill& drill : catalogue) {
        byKey.emplace(drill.key, &drill);
    }
    std::vector<std::string> names;
    for (const DrillTempoSeries& drill : series.tempos) {
        names.push_back(DrillName(drill, byKey));
    }
    return names;
}

}  // namespace

ProgressView ComputeProgressView(const TDataItem& profile, const std::vector<PlanDrill>& catalogue,
                                 const Clock& clock) {
    ProgressView view;
    view.today = PracticeDayOf(DayNumberOf(clock.Now()));
    view.series = ComputeProgressSeries(LoadPracticeLog(profile), view.today);
    view.tempoNames = TempoNames(view.series, catalogue);
    return view;
}

const ProgressView& ProgressViewCache::View(const TDataItem& profile,
                                            const std::vector<PlanDrill>& catalogue,
                                            const Clock& clock) {
    // The log is compared as its stored text, so any edit to it rebuilds the view. The profile is
    // compared by address.
    std::string log = profile.GetString(PracticeLog::kVariable);
    if (!valid_ || profile_ != &profile || log != log_ ||
        view_.today != PracticeDayOf(DayNumberOf(clock.Now()))) {
        view_ = ComputeProgressView(profile, catalogue, clock);
        profile_ = &profile;
        log_ = std::move(log);
        valid_ = true;
    } else {
        // The page's numbering may have changed with the groups.
        view_.tempoNames = TempoNames(view_.series, catalogue);
    }
    return view_;
}

int ProgressChartWidth(int width) {
    return std::clamp(width, kMinProgressChartWidth, kMaxProgressChartWidth);
}

int ProgressChartWidthForViewer(int viewerWidth) {
    // The page's margins (8 on each side as drawn) and a vertical scroll bar.
    constexpr int kPageMargins = 40;
    constexpr int kStep = 20;
    if (viewerWidth <= 0) {
        return kProgressChartWidth;
    }
    // Rounded down to a step of 20 after the margins, then clamped: a viewer 1000 wide gives 960.
    // A width of zero or less means unknown, so the default is used.
    return ProgressChartWidth((viewerWidth - kPageMargins) / kStep * kStep);
}

std::string ProgressPageHtml(const ProgressFigures& figures, int chartWidth) {
    const int width = ProgressChartWidth(chartWidth);
    // Only a width other than the default adds a Width parameter to each picture link.
    const std::string widthParam =
        width == kProgressChartWidth ? "" : ";Width=" + std::to_string(width);
    std::string out =
        "<a name=Progress></a><p><table width=100% cellpadding=0 cellspacing=0 bgcolor=e0e0e0>"
        "<tr><td width=99%><font color=006000 size=5><b>&nbsp;Your progress</b></font></td>"
        "<td nowrap><font face=\"verdana,arial\"><nobr>[ <a href=\"" +
        std::string(kProgressBackLink) +
        "\">back to the 100&nbsp;Chords</a> ]&nbsp;</nobr></font></td></tr></table></p>";
    out += "<p><font face=\"verdana,arial\"><table border=0 cellspacing=0 cellpadding=3>";
    out += Figure("Days practised", std::to_string(figures.daysPractised));
    out += Figure("Current streak", Plural(figures.currentStreak, "day", "days"));
    out += Figure("Time practised", TimeText(figures.secondsPractised));
    out += Figure("Drill runs", std::to_string(figures.runsLogged));
    out += Figure("Chords mastered", std::to_string(figures.chordsMastered));
    out += Figure("Reviews due now", std::to_string(figures.reviewsDue));
    out += Figure("Reviews due in the next 7 days", std::to_string(figures.reviewsNextWeek));
    out += "</table></font></p>";
    for (const std::string_view chart : kProgressCharts) {
        out += "<p><img src=\"" + std::string(kProgressPicturePrefix) + std::string(chart) +
               widthParam + "\" border=0></p>";
    }
    out +=
        "<p><font face=\"verdana,arial\" size=-1>The charts count the drill runs that reached "
        "their rating page. A day starts at 3 a.m.</font></p>";
    return out;
}

}  // namespace kelwise
