/*
 * Times the two directions of a chord record's text form: reading a semicolon-separated record
 * into a TDAXChord, and writing a chord back out as text.
 */
#include <benchmark/benchmark.h>

#include "chords/chord_record.h"

namespace {

void BM_ChordFromText(benchmark::State& state) {
    const std::string record =
        "Name=7#9;Chord=-1012-;Finger=-2134-;Root=10;Family=106;In100=1;Fret=19;Sharp=1;";
    for (auto _ : state) {
        // Built afresh each pass, so no field from an earlier parse carries over.
        kelwise::TDAXChord chord;
        chord.FromText(record);
        benchmark::DoNotOptimize(chord.Width);
    }
}
BENCHMARK(BM_ChordFromText);

void BM_ChordToText(benchmark::State& state) {
    kelwise::TDAXChord chord;
    chord.FromText("Name=maj;Chord=022100;Finger=134211;Root=4;Family=1;In100=1;Fret=8;");
    for (auto _ : state) {
        benchmark::DoNotOptimize(chord.ToText());
    }
}
BENCHMARK(BM_ChordToText);

}  // namespace
