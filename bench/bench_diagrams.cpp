// Chord pictures as the viewers ask for them: every archive chord's small diagram (the archive
// page), one big diagram, and the fifty knowledge map cells (every rebuild of the 100 Chords
// page). Each request draws the picture and writes its BMP file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "chords/chord_archive.h"
#include "chords/chord_pictures.h"
#include "chords/diagram_names.h"
#include "chords/knowledge_map.h"
#include "chords/picture_file.h"

#include "testing/gui_application.h"

namespace {

using namespace kelwise;

// Built once, outside the timed loop, with the same settings the diagrams are drawn with.
std::vector<std::string> ArchiveNames(const DiagramSettings& settings) {
    TDAXChords archive;
    archive.LoadBuiltIns();
    std::vector<std::string> names;
    for (int i = 0; i < archive.Count(); ++i) {
        names.push_back(ArchiveDiagramName(*archive.Get(i), settings));
    }
    return names;
}

void BM_ArchiveSmallDiagrams(benchmark::State& state) {
    // Called before any ChordPictures exists, as in each benchmark here.
    OffscreenGuiApplication();
    DiagramSettings settings;
    // Arg 1 gives vertical diagrams and 0 horizontal ones. The same flag goes both to
    // ChordPictures and into the names.
    settings.vertical = state.range(0) != 0;
    ChordPictures pictures(settings.vertical);
    const std::vector<std::string> names = ArchiveNames(settings);
    for (auto _ : state) {
        for (const std::string& name : names) {
            // Every pass draws each diagram and writes its BMP bytes, so one pass is a full
            // archive page.
            benchmark::DoNotOptimize(BmpFileBytes(pictures.SmallDiagram(name, settings)));
        }
    }
    state.counters["diagrams"] = static_cast<double>(names.size());
}
BENCHMARK(BM_ArchiveSmallDiagrams)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BigDiagram(benchmark::State& state) {
    OffscreenGuiApplication();
    ChordPictures pictures(false);
    const std::string name =
        "BIGCHORD?Name=m7;Chord=-02010;Finger=-13121;Root=9;Fret=5;ShowFretNo=1";
    for (auto _ : state) {
        benchmark::DoNotOptimize(BmpFileBytes(pictures.BigDiagram(name, DiagramSettings{})));
    }
}
BENCHMARK(BM_BigDiagram)->Unit(benchmark::kMicrosecond);

void BM_FiftyMapCells(benchmark::State& state) {
    OffscreenGuiApplication();
    ChordPictures pictures(false);
    const PairGroups pairs = BuiltInPairGroups();
    int level = 0;
    // level is captured by reference and keeps counting across calls, so the answers cycle 0 to 5.
    // For example, the seventh call gives 0 again, which spreads the fifty cells over all six
    // levels.
    const SkillLevelLookup skills = [&level](const std::string&) { return level++ % 6; };
    std::vector<std::string> names;
    for (int n = 0; n < 50; ++n) {
        names.push_back("Object=Map;GIndex=" + std::to_string(n) +
                        ";Skill=" + MapSkillText(pairs, n, skills) + ";");
    }
    for (auto _ : state) {
        for (const std::string& name : names) {
            // MapCellBitmap takes no name, so it is called right after MapCellPicture for the same
            // cell.
            pictures.MapCellPicture(name);
            benchmark::DoNotOptimize(BmpFileBytes(pictures.MapCellBitmap()));
        }
    }
}
BENCHMARK(BM_FiftyMapCells)->Unit(benchmark::kMicrosecond);

}  // namespace
