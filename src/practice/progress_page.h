#pragma once
// The "Progress" page: the profile's figures (days practised, current streak, time practised,
// chords mastered, reviews ahead) and the charts of its practice log, which the page asks for
// as pictures "PROGRESS?calendar", "PROGRESS?weeks", "PROGRESS?levels" and "PROGRESS?tempo".
// The page is shown in place of the 100 Chords page; "ProgressBack" leads back. Plain C++.

#include <string>
#include <string_view>
#include <vector>

#include "practice/practice_progress.h"
#include "practice/progress_series.h"

namespace kelwise {

class Clock;
class TDataItem;
struct PlanDrill;

inline constexpr std::string_view kProgressLink = "Progress";
inline constexpr std::string_view kProgressBackLink = "ProgressBack";
inline constexpr std::string_view kProgressPicturePrefix = "PROGRESS?";
// The charts' names after the prefix, in the order the page shows them. A chart's width in
// page pixels may follow as ";Width=" n ("PROGRESS?weeks;Width=840"); without it a chart is
// kProgressChartWidth wide.
inline constexpr std::string_view kProgressCharts[] = {"calendar", "weeks", "levels", "tempo"};
// Wide enough for 26 weeks at a readable size. The page widens its charts with its viewer up to
// the widest, beyond which a week's bar tells no more; a narrow viewer gets narrower charts.
inline constexpr int kProgressChartWidth = 600;
inline constexpr int kMinProgressChartWidth = 400;
inline constexpr int kMaxProgressChartWidth = 1000;
// A chart width within the limits.
int ProgressChartWidth(int width);
// The charts' width for a viewer `viewerWidth` pixels wide (0 when unknown gives the usual
// width): the page's margins and scroll bar left free, in steps of 20 so that a window resized
// by a few pixels keeps its pictures.
int ProgressChartWidthForViewer(int viewerWidth);

// What the charts show, read from a profile at the clock's time.
struct ProgressView {
    int today = 0;  // the practice day
    ProgressSeries series;
    // The drills of series.tempos as a learner knows them: "Finger training, chords 1 and 2".
    std::vector<std::string> tempoNames;
};

// `catalogue` names the drills of the 100 Chords page (PlanCatalogue); others are named by
// their kind and chord types.
ProgressView ComputeProgressView(const TDataItem& profile, const std::vector<PlanDrill>& catalogue,
                                 const Clock& clock);

// The page asks for its four charts one after another: the log is read once for them, and again
// when it, the profile or the day has changed.
class ProgressViewCache {
  public:
    const ProgressView& View(const TDataItem& profile, const std::vector<PlanDrill>& catalogue,
                             const Clock& clock);

  private:
    const TDataItem* profile_ = nullptr;
    std::string log_;
    bool valid_ = false;
    ProgressView view_;
};

std::string ProgressPageHtml(const ProgressFigures& figures, int chartWidth = kProgressChartWidth);

}  // namespace kelwise
