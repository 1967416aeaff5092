// Listening to a drill: the analysis of a minute of a drill's recording (the strum analyser over
// every sample, each strum matched and judged against its step's chord), CPU time per minute of
// input. Live, the same work must keep well ahead of the input on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "app/core/drill_export.h"
#include "app/core/drill_listen.h"
#include "listening/strum_render.h"
#include "listening/wav_reader.h"
#include "playback/soundfont.h"
#include "playback/synth_render.h"
#include "storage/item_tree.h"

namespace kelwise {
namespace {

// Finger training long enough for a minute at the profile's tempo.
constexpr std::string_view kLink =
    "ChordDrill@1Name=maj7;Chord=0-110-;Finger=2-341-;Root=4;MaxAtoms=12;";

// The drill's guitar, rendered once, cut or padded to 60 s.
WavAudio MinuteOfDrill(const TDataItem& profile, std::string& problem) {
    PlayedDrill played;
    DrillTimeline timeline;
    if (!PlayDrillOffline(kLink, profile, 1, played, problem) ||
        !DrillTimelineOf(kLink, profile, 1, timeline, problem)) {
        return {};
    }
    const auto firstClick = static_cast<std::int64_t>(timeline.firstClickSeconds * 1e9);
    std::vector<TimedMessage> guitar;
    for (const TimedMessage& m : played.messages) {
        if ((m.word & 0x0F) == 0) {
            guitar.push_back({std::max<std::int64_t>(0, m.time - firstClick), m.word});
        }
    }
    RenderedAudio rendered;
    if (!RenderMessages(guitar, RenderOptions{}, rendered, problem)) {
        return {};
    }
    WavAudio audio;
    audio.sampleRate = rendered.sampleRate;
    audio.channels = 1;
    audio.samples = MonoOf(rendered);
    audio.samples.resize(static_cast<std::size_t>(60 * audio.sampleRate), 0.0f);
    return audio;
}

void BM_ListenToAMinuteOfDrill(benchmark::State& state) {
    if (FindSoundFont().empty()) {
        state.SkipWithError("no General MIDI SoundFont installed");
        return;
    }
    const TDataItem profile;
    std::string problem;
    const WavAudio audio = MinuteOfDrill(profile, problem);
    if (audio.samples.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    int steps = 0;
    for (auto _ : state) {
        ListenedDrill listened;
        ListenToDrill(kLink, profile, 1, audio, 0.0, listened, problem);
        steps = listened.score.asked;
        benchmark::DoNotOptimize(listened.score.right);
    }
    state.counters["steps"] = steps;
    state.counters["input_s"] = audio.Seconds();
}
BENCHMARK(BM_ListenToAMinuteOfDrill)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelwise
