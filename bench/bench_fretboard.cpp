// The fretboard must stay fast: a full paint of the main window's board, and a mark change that
// touches one position.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "app/core/collection_woods.h"
#include "music/mark_descriptor.h"
#include "storage/error_log.h"
#include "testing/manual_scheduler.h"
#include "views/apply_wood.h"
#include "views/fretboard_painter.h"
#include "views/show_shape.h"

namespace {

using namespace kelwise;

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_fretboard";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        (void)app;
    }
}

struct Board {
    ErrorLog log;
    ManualScheduler clock;
    TVGuitar guitar{log, clock};
    FretboardPainter painter{guitar, log};

    explicit Board(int wood) {
        EnsureApplication();
        guitar.SetSize(1071, 181);
        guitar.SetFretMax(15);
        BuiltInWoods woods;
        ApplyWood(guitar, painter, woods, wood);
        ShowShape("022100", "134211", "X-X--X", 5, guitar, false, false, shape_label::kFingers);
        painter.PaintAll();
    }
};

// Wood, inlays, shadows, frets, nut, strings and the six marks of a chord.
void BM_FullPaint(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        board.guitar.Changed();
        board.painter.PaintAll();
        benchmark::DoNotOptimize(board.painter.Screen().constBits());
    }
}
BENCHMARK(BM_FullPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Set a labelled mark on an empty position, replace it, clear it.
void BM_SetReplaceClearMark(benchmark::State& state) {
    Board board(1);
    const std::uint32_t a = FingerLabelStyle(3, false).Pack();
    const std::uint32_t b = NoteLabelStyle(61, true, true).Pack();
    for (auto _ : state) {
        board.guitar.SetMarkz(3, 9, a);
        board.guitar.SetMarkz(3, 9, b);
        board.guitar.SetMarkz(3, 9, 0);
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_SetReplaceClearMark)->Unit(benchmark::kMicrosecond);

// A translucent mark goes through the blend with the board.
void BM_TranslucentMark(benchmark::State& state) {
    Board board(1);
    MarkDescriptor m = ChordToneStyle(false);
    m.translucency = 1;
    m.kind = label::kCurrentNote;
    const std::uint32_t word = m.Pack();
    for (auto _ : state) {
        board.guitar.SetMarkz(2, 4, word);
        board.guitar.SetMarkz(2, 4, 0);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TranslucentMark)->Unit(benchmark::kMicrosecond);

// A chord change as the drills make it: clear the board, show the next shape.
void BM_ChordChange(benchmark::State& state) {
    Board board(1);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        ShowShape(flip ? "-32010" : "022100", flip ? "-32-1-" : "134211",
                  flip ? "-X--X-" : "X-X--X", flip ? 0 : 5, board.guitar, false, false,
                  shape_label::kFingers);
    }
}
BENCHMARK(BM_ChordChange)->Unit(benchmark::kMicrosecond);

}  // namespace
