// Today's plan and the progress figures of a profile with 5,000 logged runs and 2,000 progress
// records, as the 100 Chords page and --plan make them: the log read from the profile, every
// record read, the plan and the figures. Then the same with the Progress page and its four
// charts, as the window asks for them (the charts share one reading of the log while it stays
// the same, and the page's numbering is looked up for each).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "practice/chord_groups.h"
#include "practice/dax_user.h"
#include "practice/practice_log.h"
#include "practice/practice_plan.h"
#include "practice/practice_progress.h"
#include "practice/progress_page.h"
#include "practice/progress_pictures.h"
#include "practice/skill_records.h"
#include "practice/skill_snapshot.h"
#include "testing/gui_application.h"
#include "testing/manual_scheduler.h"

namespace {

constexpr int kRecords = 2000;
constexpr int kRuns = 5000;
constexpr double kToday = 46369.5;

// Records for every drill of the page, then for drills of the archive, rated over the last
// year; runs spread over the same year.
void FillProfile(kelwise::TDAXUser& user, const std::vector<kelwise::PlanDrill>& catalogue) {
    kelwise::ManualScheduler clock;
    std::vector<std::string> keys;
    for (const kelwise::PlanDrill& drill : catalogue) {
        keys.push_back(drill.key);
    }
    for (int i = 0; static_cast<int>(keys.size()) < kRecords; ++i) {
        keys.push_back(std::to_string(1 + i % 3) + "x" + std::to_string(100000 + i));
    }
    for (int i = 0; i < kRecords; ++i) {
        clock.SetNow(kToday - 365 + (i * 7919 % 365));
        kelwise::SetSkill(user, keys[static_cast<std::size_t>(i)], 1 + i % 4, clock);
    }
    kelwise::PracticeLog log;
    for (int i = 0; i < kRuns; ++i) {
        kelwise::PracticeEntry entry;
        entry.when = kToday - 365 + i * 365.0 / kRuns;
        entry.key = keys[static_cast<std::size_t>(i * 31 % kRecords)];
        entry.kind = entry.key[0] - '0';
        entry.tempoStart = 80;
        entry.tempoEnd = 92;
        entry.seconds = 120 + i % 200;
        entry.rating = i % 5;
        entry.chords = "Am7 D7";
        log.Append(entry);
    }
    kelwise::StorePracticeLog(user, log);
}

void BM_PlanAndFigures(benchmark::State& state) {
    kelwise::TDAXUser user;
    kelwise::TGroups groups;
    groups.LoadForProfile(user);
    const std::vector<kelwise::PlanDrill> catalogue = kelwise::PlanCatalogue(groups);
    FillProfile(user, catalogue);
    kelwise::ManualScheduler clock;
    clock.SetNow(kToday);
    const kelwise::PracticePlanner planner(catalogue);
    for (auto _ : state) {
        const kelwise::PracticeLog log = kelwise::LoadPracticeLog(user);
        const kelwise::SkillSnapshot skills(user, clock);
        benchmark::DoNotOptimize(planner.Plan(user, skills, log, 30));
        benchmark::DoNotOptimize(kelwise::ComputeProgress(log, skills, clock));
    }
}
BENCHMARK(BM_PlanAndFigures)->Unit(benchmark::kMillisecond);

void BM_PlanAndCharts(benchmark::State& state) {
    kelwise::OffscreenGuiApplication();
    kelwise::TDAXUser user;
    kelwise::TGroups groups;
    groups.LoadForProfile(user);
    const std::vector<kelwise::PlanDrill> catalogue = kelwise::PlanCatalogue(groups);
    FillProfile(user, catalogue);
    kelwise::ManualScheduler clock;
    clock.SetNow(kToday);
    const kelwise::PracticePlanner planner(catalogue);
    const int scale = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const kelwise::PracticeLog log = kelwise::LoadPracticeLog(user);
        const kelwise::SkillSnapshot skills(user, clock);
        benchmark::DoNotOptimize(planner.Plan(user, skills, log, 30));
        benchmark::DoNotOptimize(
            kelwise::ProgressPageHtml(kelwise::ComputeProgress(log, skills, clock)));
        kelwise::ProgressViewCache cache;
        for (const std::string_view chart : kelwise::kProgressCharts) {
            const kelwise::ProgressView& view =
                cache.View(user, kelwise::PlanCatalogue(groups), clock);
            benchmark::DoNotOptimize(kelwise::ProgressPicture(
                std::string(kelwise::kProgressPicturePrefix) + std::string(chart), view, scale));
        }
    }
}
BENCHMARK(BM_PlanAndCharts)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_PlanCatalogue(benchmark::State& state) {
    kelwise::TDAXUser user;
    kelwise::TGroups groups;
    groups.LoadForProfile(user);
    for (auto _ : state) {
        benchmark::DoNotOptimize(kelwise::PlanCatalogue(groups));
    }
}
BENCHMARK(BM_PlanCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
