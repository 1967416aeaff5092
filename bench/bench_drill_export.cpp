// The drill export to a WAV file: its peak memory for a drill of twelve chords, the most a drill
// holds (a quarter of an hour of music and more). The samples go to the disk while they are
// rendered, so the figure stays near the program's own size however long the drill. The
// figure is the process's peak: run it alone, `build/release/bench/bench_drill_export`.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/archive_listing.h"
#include "app/core/drill_export.h"
#include "playback/soundfont.h"
#include "practice/drill.h"
#include "testing/scratch_folder.h"

namespace kelwise {
namespace {

// A pair drill of the first twelve major seventh chords of the archive.
std::string TwelveChordLink() {
    std::istringstream listing(ArchiveListing("maj7", std::nullopt));
    std::string link = "ChordDrillX@2";
    std::string record;
    for (int i = 0; i < TDAXDrill::kChordLimit && std::getline(listing, record); ++i) {
        link += record + ",";
    }
    return link;
}

void BM_PeakMemoryWavExportOfTwelveChords(benchmark::State& state) {
    if (FindSoundFont().empty()) {
        state.SkipWithError("no General MIDI SoundFont installed");
        return;
    }
    const ScratchFolder folder("kelwise-bench-export");
    const std::filesystem::path file = folder / "drill.wav";
    const std::string link = TwelveChordLink();
    const TDataItem profile;
    for (auto _ : state) {
        std::string error;
        if (!ExportDrill(link, file, profile, 1, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}
BENCHMARK(BM_PeakMemoryWavExportOfTwelveChords)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace kelwise
