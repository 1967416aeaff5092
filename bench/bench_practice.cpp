// The "100 Chords" page as a user with ten added groups sees it, and the questions of an
// eight-chord drill of every type.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chords/builtin_texts.h"
#include "playback/beat_clock.h"
#include "playback/random_source.h"
#include "practice/chord_groups.h"
#include "practice/dax_user.h"
#include "practice/drill.h"
#include "practice/skill_records.h"
#include "testing/manual_scheduler.h"

namespace {

// The pair chords of the built-in groups, in order, each once.
std::vector<std::string> PairChords() {
    kelwise::TGroups groups;
    groups.LoadText(kelwise::HundredGroupText());
    std::vector<std::string> records;
    for (int g = 0; g < groups.Count(); ++g) {
        const kelwise::TGroup& group = *groups.Get(g);
        for (int i = 0; i < group.Count() && group.IsPair(); ++i) {
            const std::string record = group.Get(i)->ToText();
            if (std::find(records.begin(), records.end(), record) == records.end()) {
                records.push_back(record);
            }
        }
    }
    return records;
}

void BM_HundredChordsPage(benchmark::State& state) {
    const std::vector<std::string> chords = PairChords();
    kelwise::TGroups groups;
    groups.LoadText(kelwise::HundredGroupText());
    // Ten added groups of two to five chords.
    for (std::size_t g = 0; g < 10; ++g) {
        std::string text;
        for (std::size_t i = 0; i < 2 + g % 4; ++i) {
            text += chords[(g * 7 + i * 3) % chords.size()] + "\r\n";
        }
        groups.AddGroup("AddG##", text);
    }
    kelwise::TDAXUser user;
    kelwise::ManualScheduler clock;
    // A short list of five groups and ratings for many drills, as after some months of practice.
    for (int g = 8; g < groups.Count(); g += 12) {
        user.SetInShortList(groups.Get(g)->GroupKey(), true);
    }
    for (std::size_t i = 0; i < chords.size(); ++i) {
        kelwise::TDAXChord chord;
        chord.FromText(chords[i]);
        std::string key(1, static_cast<char>('1' + i % 3));
        key += chord.FretString();
        kelwise::SetSkill(user, key, static_cast<int>(i % 4), clock);
    }
    kelwise::GroupPageContext context{user, clock};
    context.drillChordKeys = groups.Get(20)->GroupKey();
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string page = groups.Page(false, context);
        size = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["page_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_HundredChordsPage)->Unit(benchmark::kMillisecond);

void BM_DrillAtoms(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    const bool basic =
        type >= kelwise::drill_type::kBasicPerformance && type <= kelwise::drill_type::kBasicQA;
    // Eight movable pair chords, or eight open chords of the beginners' groups.
    std::vector<std::string> records;
    if (basic) {
        kelwise::TGroups groups;
        groups.LoadText("");
        const kelwise::TGroup& open = *groups.Get(7);
        for (int i = 0; i < 8; ++i) {
            records.push_back(open.Get(i)->ToText());
        }
    } else {
        const std::vector<std::string> chords = PairChords();
        records.assign(chords.begin(), chords.begin() + 8);
    }
    kelwise::TDAXDrill drill;
    drill.DrillType = type;
    kelwise::TGroup group("AddG##");
    for (const std::string& record : records) {
        drill.AddChordText(record);
        group.AddChordText(record);
    }
    kelwise::DrillSettings settings;
    kelwise::SeededRandom random(1);
    kelwise::BeatClock clock;
    int atoms = 0;
    for (auto _ : state) {
        atoms = drill.BuildAtoms(settings, random, clock, &group);
        benchmark::DoNotOptimize(atoms);
    }
    state.SetLabel(std::string(kelwise::DrillTypeName(type)));
    state.counters["atoms"] = atoms;
}
BENCHMARK(BM_DrillAtoms)->DenseRange(1, 11)->Unit(benchmark::kMicrosecond);

}  // namespace
