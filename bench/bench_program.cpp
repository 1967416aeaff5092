// The program as the user waits for it, off screen on a platform of fakes (virtual time, a
// recording MIDI output instead of the synthesizer): the cold start from nothing to a shown
// window in an empty data folder; the first full display of the archive page with its 451
// diagrams drawn; and the peak memory once every tab page has been shown.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

#include <QApplication>
#include <QPixmap>

#include "app/core/core_test_support.h"
#include "app/window/main_window.h"
#include "app/window/window_program.h"
#include "testing/test_application.h"

namespace {

using namespace kelwise;

constexpr QSize kWindowSize(1280, 800);

// One start of the program in its own empty data folder.
struct Run {
    Run() : folder("kelwise-bench"), platform(folder.Path()), program(platform.platform) {}

    // The window created and shown, its first show's work done and the window painted once.
    void Start() {
        program.Start(kWindowSize);
        QApplication::processEvents();
        benchmark::DoNotOptimize(program.Window().grab());
    }
    // The wait after the first show, in virtual time: the tabs are arranged, the splash goes.
    void Settle() {
        platform.scheduler.Advance(kSettleMs + kSplashCloseDelay + 10);
        QApplication::processEvents();
    }
    // A tab page chosen and painted, every picture on it asked for and drawn.
    void Show(int tab) {
        program.Window().Core().ShowTab(tab);
        QApplication::processEvents();
        benchmark::DoNotOptimize(program.Window().grab());
    }

    ScratchFolder folder;
    testing::CorePlatform platform;
    Program program;
};

void BM_ColdStartToShownWindow(benchmark::State& state) {
    TestApplication();
    for (auto _ : state) {
        Run run;
        run.Start();
        state.PauseTiming();
        run.program.Finish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ColdStartToShownWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ArchivePageFirstDisplay(benchmark::State& state) {
    TestApplication();
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Run>();
        run->Start();
        run->Settle();
        state.ResumeTiming();
        run->Show(kTabArchive);
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ArchivePageFirstDisplay)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs once: the peak resident memory of the process after a start and every tab page shown.
void BM_PeakMemoryAllTabsShown(benchmark::State& state) {
    TestApplication();
    for (auto _ : state) {
        Run run;
        run.Start();
        run.Settle();
        for (int tab = 0; tab < kTabCount; ++tab) {
            run.Show(tab);
        }
        run.program.Finish();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_PeakMemoryAllTabsShown)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
