// Choosing shapes for a 48-chord progression (twelve ii-V-I-vi turns through four keys, sevenths
// and extended chords) over the whole archive, as the Progressions page does when the user
// changes the key, the voicing set or a chord: the candidates found, the plan chosen. Also one
// step through a chord's alternatives, which plans the whole round once per candidate.
#include <benchmark/benchmark.h>

#include <string>

#include "chords/chord_archive.h"
#include "practice/shape_choice.h"

namespace {

constexpr int kChords = 48;

kelwise::Progression LongProgression() {
    std::string text;
    const char* turns[] = {"ii7 V7 Imaj7 vi7", "ii9 V13 Imaj9 VI7", "iii7 VI7 ii7 V7b9",
                           "IVmaj7 iv6 I6 V7/ii"};
    for (int i = 0; i < kChords / 4; ++i) {
        text += turns[i % 4];
        text += ' ';
    }
    return *kelwise::ParseProgression(text, "Bb", 2);
}

void BM_ChooseShapesWholeArchive(benchmark::State& state) {
    kelwise::TDAXChords archive;
    archive.LoadBuiltIns();
    const kelwise::Progression progression = LongProgression();
    const kelwise::ShapeChoiceOptions options{kelwise::VoicingSet::Archive, 12, true};
    std::size_t candidates = 0;
    for (auto _ : state) {
        const kelwise::Parsed<kelwise::ShapePlanner> planner =
            kelwise::ShapePlanner::Make(progression, archive, options);
        const kelwise::ShapePlan plan = planner->Plan();
        benchmark::DoNotOptimize(plan.cost);
        candidates = 0;
        for (const kelwise::PlannedChord& chord : plan.chords) {
            candidates += chord.candidates.size();
        }
    }
    state.counters["chords"] = static_cast<double>(progression.chords.size());
    state.counters["candidates"] = static_cast<double>(candidates);
}
BENCHMARK(BM_ChooseShapesWholeArchive)->Unit(benchmark::kMillisecond);

void BM_StepOneChordsAlternative(benchmark::State& state) {
    kelwise::TDAXChords archive;
    archive.LoadBuiltIns();
    const kelwise::Parsed<kelwise::ShapePlanner> planner = kelwise::ShapePlanner::Make(
        LongProgression(), archive, {kelwise::VoicingSet::Archive, 12, true});
    const kelwise::ShapePlan first = planner->Plan();
    std::vector<int> pins(planner->ChordCount(), kelwise::kFreeChoice);
    for (auto _ : state) {
        pins[5] = planner->NextAlternative(5, first.chords[5].chosen, pins);
        const kelwise::ShapePlan plan = planner->Plan(pins);
        benchmark::DoNotOptimize(plan.cost);
    }
}
BENCHMARK(BM_StepOneChordsAlternative)->Unit(benchmark::kMillisecond);

}  // namespace
