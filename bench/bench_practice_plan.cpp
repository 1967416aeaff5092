// Today's plan and the progress figures of a profile with 5,000 logged runs and 2,000 progress
// records, as the 100 Chords page and --plan make them: the log read from the profile, every
// record read, the plan and the figures.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "practice/chord_groups.h"
#include "practice/dax_user.h"
#include "practice/practice_log.h"
#include "practice/practice_plan.h"
#include "practice/practice_progress.h"
#include "practice/skill_records.h"
#include "practice/skill_snapshot.h"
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
