// The analysis of live input per second of audio: strums (onsets, notes, verdict) and the
// tuner's pitch, on generated strums at the common rates.

#include <benchmark/benchmark.h>

#include "listening/pitch_tracker.h"
#include "listening/strum_analyser.h"
#include "listening/test_signals.h"

namespace kelwise {
namespace {

std::vector<float> TwoSecondsOfStrums(int rate) {
    std::vector<float> samples = signal::Silence(rate, 2.0);
    signal::AddStrum(samples, rate, {45, 52, 57, 60, 64}, 0.1);
    signal::AddStrum(samples, rate, {43, 47, 50, 55, 59, 67}, 1.1);
    signal::AddNoise(samples, 0.002f);
    return samples;
}

// Items are seconds of audio: the time per item is the analysis time per second.
void BM_StrumAnalysisPerSecond(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    const std::vector<float> samples = TwoSecondsOfStrums(rate);
    StrumAnalyser analyser(rate);
    ExpectedChord chord;
    chord.note = {kNoNote, 64, 60, 57, 52, 45, kNoNote};
    analyser.SetExpected(&chord);
    std::vector<StrumEvent> events(4);
    for (auto _ : state) {
        for (std::size_t at = 0; at < samples.size(); at += 512) {
            benchmark::DoNotOptimize(
                analyser.Feed(std::span<const float>(samples).subspan(
                                  at, std::min<std::size_t>(512, samples.size() - at)),
                              events));
        }
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_StrumAnalysisPerSecond)
    ->Arg(44100)
    ->Arg(48000)
    ->Arg(192000)
    ->Unit(benchmark::kMillisecond);

void BM_TunerPerSecond(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    std::vector<float> samples = signal::Silence(rate, 1.0);
    signal::AddPluck(samples, rate, 110.0, 0.0, 0.2f, 3.0);
    PitchTracker tracker(rate);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tracker.Process(samples));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TunerPerSecond)->Arg(48000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelwise
