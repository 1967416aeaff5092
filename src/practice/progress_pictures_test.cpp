#include "practice/progress_pictures.h"

#include <gtest/gtest.h>

#include "base/day_numbers.h"
#include "base/text_util.h"
#include "chords/knowledge_map.h"
#include "chords/picture_text.h"
#include "practice/chart_canvas.h"
#include "practice/chord_groups.h"
#include "practice/dax_user.h"
#include "practice/practice_history_test_support.h"
#include "practice/practice_log.h"
#include "practice/progress_page.h"
#include "testing/gui_application.h"
#include "testing/manual_scheduler.h"

namespace kelwise {
namespace {

const double kToday = DayNumber({2026, 12, 14, 18, 0, 0, 0});

std::vector<PlanDrill> Catalogue() {
    TDAXUser empty;
    TGroups groups;
    groups.LoadForProfile(empty);
    groups.NumberChords();
    return PlanCatalogue(groups);
}

ProgressView ViewAt(const TDataItem& profile, double now) {
    ManualScheduler clock;
    clock.SetNow(now);
    return ComputeProgressView(profile, Catalogue(), clock);
}

// Pixels of the values a chart draws, above its legend: shades of green for the minutes, the
// Hard colour of the map for the levels, the first drill's line for the tempo.
int ValuePixels(const QImage& image, std::string_view chart) {
    const QColor hard = ToQColor(MapLevelColour('1'));
    const QColor firstLine(0, 90, 200);
    int count = 0;
    for (int y = 0; y < image.height() - 60; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel(image.pixel(x, y));
            if (chart == "levels") {
                count += pixel == hard ? 1 : 0;
            } else if (chart == "tempo") {
                count += pixel == firstLine ? 1 : 0;
            } else {
                count += pixel.green() > pixel.red() + 20 && pixel.green() > pixel.blue() + 20;
            }
        }
    }
    return count;
}

std::string Name(std::string_view chart) {
    return std::string(kProgressPicturePrefix) + std::string(chart);
}

class ProgressPictures : public ::testing::Test {
  protected:
    void SetUp() override { OffscreenGuiApplication(); }
};

TEST_F(ProgressPictures, EveryChartIsDrawnForANewLearnerAndForThreeMonthsOfPractice) {
    TDAXUser newcomer;
    TDAXUser learner;
    testing::FillThreeMonths(learner, Catalogue(), kToday);
    const ProgressView empty = ViewAt(newcomer, kToday);
    const ProgressView practised = ViewAt(learner, kToday);
    for (const std::string_view chart : kProgressCharts) {
        SCOPED_TRACE(std::string(chart));
        const QImage none = ProgressPicture(Name(chart), empty);
        const QImage some = ProgressPicture(Name(chart), practised);
        ASSERT_FALSE(none.isNull());
        ASSERT_FALSE(some.isNull());
        EXPECT_EQ(none.width(), kChartWidth);
        EXPECT_EQ(some.size(), none.size());
        // An empty chart says so instead of drawing values; three months draw plenty.
        EXPECT_EQ(ValuePixels(none, chart), 0);
        EXPECT_GT(ValuePixels(some, chart), 100);
        EXPECT_NE(none, some);
        // The same chart for a high-density screen: twice the pixels, the same page size.
        const QImage sharp = ProgressPicture(Name(UpperCase(chart)), practised, 2);
        EXPECT_EQ(sharp.size(), some.size() * 2);
        EXPECT_EQ(PictureSize(sharp), some.size());
    }
    EXPECT_EQ(practised.tempoNames.size(), 4U);
    EXPECT_EQ(practised.tempoNames.front().rfind("Finger training, chords ", 0), 0U)
        << practised.tempoNames.front();
}

// The page asks for its charts at its viewer's width: every chart is drawn that wide with its
// values spread over it, the calendar's days grow, and widths out of the limits are brought to
// them.
TEST_F(ProgressPictures, ChartsAreDrawnAtTheWidthTheirNameAsksFor) {
    TDAXUser learner;
    testing::FillThreeMonths(learner, Catalogue(), kToday);
    const ProgressView view = ViewAt(learner, kToday);
    struct Case {
        const char* width;
        int drawn;
    };
    const Case cases[] = {{"900", 900},
                          {"600", 600},
                          {"420", 420},
                          {"5000", kMaxProgressChartWidth},
                          {"10", kMinProgressChartWidth},
                          {"wide", 600},
                          {"-1", kMinProgressChartWidth}};
    for (const std::string_view chart : kProgressCharts) {
        const QImage usual = ProgressPicture(Name(chart), view);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(chart) + " at " + c.width);
            const QImage image =
                ProgressPicture(Name(chart) + ";Width=" + std::string(c.width), view);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.width(), c.drawn);
            EXPECT_GT(ValuePixels(image, chart), 100);
            if (c.drawn > 600) {
                // More room for the values, not just a wider margin.
                EXPECT_GT(ValuePixels(image, chart), ValuePixels(usual, chart));
            }
            if (c.drawn == 600) {
                EXPECT_EQ(image, usual);
            }
        }
        const QImage sharp = ProgressPicture(Name(chart) + ";Width=900", view, 2);
        EXPECT_EQ(sharp.width(), 1800);
        EXPECT_EQ(PictureSize(sharp).width(), 900);
    }
}

TEST(ProgressPage, TheChartsFollowTheViewerWithinTheLimits) {
    struct Case {
        int viewer;
        int charts;
    };
    for (const Case& c : {Case{0, 600}, Case{300, 400}, Case{640, 600}, Case{700, 660},
                          Case{719, 660}, Case{1300, 1000}}) {
        EXPECT_EQ(ProgressChartWidthForViewer(c.viewer), c.charts) << c.viewer;
    }
    const ProgressFigures figures;
    EXPECT_NE(ProgressPageHtml(figures).find("\"PROGRESS?weeks\""), std::string::npos);
    EXPECT_NE(ProgressPageHtml(figures, 840).find("\"PROGRESS?weeks;Width=840\""),
              std::string::npos);
}

TEST_F(ProgressPictures, OtherNamesDrawNothing) {
    TDAXUser learner;
    const ProgressView view = ViewAt(learner, kToday);
    for (const char* name : {"PROGRESS?", "PROGRESS?calendar2", "PROGRESS?../calendar",
                             "PROGRES?weeks", "STAFF?levels", ""}) {
        EXPECT_TRUE(ProgressPicture(name, view).isNull()) << name;
    }
}

// Runs from the future, damaged lines and a clock set back after three months: the charts show
// what lies up to today and nothing else.
TEST_F(ProgressPictures, RunsAfterTodayAndDamagedLinesAreLeftOut) {
    TDAXUser learner;
    testing::FillThreeMonths(learner, Catalogue(), kToday);
    const ProgressView before = ViewAt(learner, kToday);

    std::string stored = learner.GetString(PracticeLog::kVariable);
    stored += "E9999999.5|1|1x|90|300|36000|4|far away\n";
    stored += "E46400.75|1|1y|90|300|3600|4|next month\n";
    stored += "E|||||\nEnot a date|1|1z|1|1|1|1|x\nD\n";
    learner.SetString(PracticeLog::kVariable, stored);
    const ProgressView after = ViewAt(learner, kToday);
    for (const std::string_view chart : kProgressCharts) {
        SCOPED_TRACE(std::string(chart));
        EXPECT_EQ(ProgressPicture(Name(chart), after), ProgressPicture(Name(chart), before));
    }

    // A clock set back by four weeks: the runs of those weeks lie after "today".
    const ProgressView setBack = ViewAt(learner, kToday - 28);
    const auto daysPractised = [](const ProgressView& view) {
        return std::ranges::count_if(view.series.minutesPerDay, [](int m) { return m > 0; });
    };
    EXPECT_LT(daysPractised(setBack), daysPractised(before));
    for (const std::string_view chart : kProgressCharts) {
        EXPECT_FALSE(ProgressPicture(Name(chart), setBack).isNull()) << chart;
    }
    const int lastWeek = setBack.series.minutesPerWeek.back();
    EXPECT_EQ(lastWeek, before.series.minutesPerWeek[before.series.minutesPerWeek.size() - 5]);
}

// The charts of one page read the log once; a run logged since, another profile or another day
// is read afresh.
TEST(ProgressViewCache, ReadsTheLogAgainOnlyWhenItOrTheDayChanged) {
    const std::vector<PlanDrill> catalogue = Catalogue();
    TDAXUser learner;
    TDAXUser other;
    testing::FillThreeMonths(learner, catalogue, kToday);
    ManualScheduler clock;
    clock.SetNow(kToday);
    ProgressViewCache cache;
    const auto minutesToday = [&](const TDataItem& profile) {
        return cache.View(profile, catalogue, clock).series.minutesPerDay.back();
    };
    EXPECT_EQ(minutesToday(learner), 0);

    PracticeEntry run;
    run.when = kToday + 0.01;
    run.key = catalogue.front().key;
    run.seconds = 600;
    AppendPracticeEntry(learner, run);
    EXPECT_EQ(minutesToday(learner), 10);
    EXPECT_EQ(minutesToday(other), 0);
    EXPECT_EQ(minutesToday(learner), 10);
    clock.SetNow(kToday + 1);
    EXPECT_EQ(minutesToday(learner), 0);
    EXPECT_EQ(cache.View(learner, catalogue, clock).today, PracticeDayOf(kToday + 1));
}

}  // namespace
}  // namespace kelwise
