// Start-up loading of the chord archive and the archive page over the whole archive.
#include <benchmark/benchmark.h>

#include <string>

#include "base/text_util.h"
#include "chords/builtin_texts.h"
#include "chords/chord_archive.h"

namespace {

// A hundred user chords: built-in shapes under other roots and a name of the user's own, so
// that none is a duplicate.
std::string HundredUserChords() {
    std::string text;
    int n = 0;
    for (const std::string& line : kelwise::Split(kelwise::BuiltInChordRecords(), '\n')) {
        if (line.empty() || n == 100) {
            continue;
        }
        kelwise::TDAXChord chord;
        chord.FromText(line);
        chord.Name = "my" + chord.Name;
        chord.Root = (chord.Root + 1 + n % 11) % 12;
        chord.Family = 0;
        text += chord.ToText() + "\r\n";
        ++n;
    }
    return text;
}

void BM_ArchiveStartUp(benchmark::State& state) {
    const std::string user = HundredUserChords();
    for (auto _ : state) {
        kelwise::TDAXChords archive;
        archive.LoadBuiltIns();
        archive.LoadUserChords(user);
        benchmark::DoNotOptimize(archive.TypeNames());
    }
}
BENCHMARK(BM_ArchiveStartUp)->Unit(benchmark::kMillisecond);

// The page with a name builder of the size and kind of the archive's diagram names.
void BM_ArchiveListPage(benchmark::State& state) {
    kelwise::TDAXChords archive;
    archive.LoadBuiltIns();
    archive.LoadUserChords(HundredUserChords());
    kelwise::ListPageContext context;
    context.drillChordKeys = "022100";
    context.diagramName = [](const kelwise::TDAXChord& chord) {
        return "CHORD?C6=" + chord.FretString() + ";Name=" + chord.Name +
               ";Family=" + std::to_string(chord.Family) + ";Vert=1" +
               (chord.InHundredFamily() ? ";FIn100=1" : "") + ";Root=" + std::to_string(chord.Root);
    };
    context.skillLevel = [](const std::string& key) { return static_cast<int>(key.size() % 6); };
    const bool skills = state.range(0) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(archive.ListPage(skills, false, nullptr, context));
    }
}
BENCHMARK(BM_ArchiveListPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
