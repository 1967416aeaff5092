// The HTML view with the archive page: normalising the page text, and loading it into the view
// with every picture asked for and the page laid out (what the user waits for when the archive
// tab is rebuilt). Pictures are answered with ready-made bitmaps of a small diagram's size, so
// that drawing them is not measured here.
#include <benchmark/benchmark.h>

#include <string>

#include <QApplication>
#include <QBuffer>
#include <QImage>

#include "chords/chord_archive.h"
#include "widgets/html_view.h"
#include "widgets/legacy_html.h"

namespace {

QApplication& App() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // measured without a screen
    }
    static int argc = 1;
    static char name[] = "bench_html_view";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

std::string ArchivePage(bool skills) {
    kelwise::TDAXChords archive;
    archive.LoadBuiltIns();
    kelwise::ListPageContext context;
    context.diagramName = [](const kelwise::TDAXChord& chord) {
        return "CHORD?C6=" + chord.FretString() + ";Name=" + chord.Name +
               ";Family=" + std::to_string(chord.Family) +
               ";Vert=1;Root=" + std::to_string(chord.Root);
    };
    context.skillLevel = [](const std::string& key) { return static_cast<int>(key.size() % 6); };
    return archive.ListPage(skills, false, nullptr, context);
}

std::string Bitmap(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void BM_NormaliseArchivePage(benchmark::State& state) {
    const std::string page = ArchivePage(state.range(0) != 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(kelwise::NormaliseLegacyHtml(page));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_NormaliseArchivePage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadArchivePage(benchmark::State& state) {
    App();
    const std::string page = ArchivePage(state.range(0) != 0);
    const std::string diagram = Bitmap(61, 76);
    const std::string strip = Bitmap(61, 6);
    kelwise::HtmlView view;
    view.resize(800, 600);
    view.show();
    int requests = 0;
    view.OnImageRequest = [&](std::string_view name, std::string& picture) {
        ++requests;
        picture = name.starts_with("SKL:") ? strip : diagram;
        return true;
    };
    for (auto _ : state) {
        view.LoadHtml(page);
    }
    state.counters["pictures"] = benchmark::Counter(requests, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadArchivePage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
