/*
 * Turns a planned progression into a fixed drill sequence. ProgressionMetreOf splits a chord's
 * beats into bars that also divide the groove, and ProgressionRoundTempos lists one tempo per time
 * round. LoadProgressionDrill lays out one atom per bar, chord and round.
 */
#include "practice/progression_drill.h"

#include <algorithm>
#include <numeric>

namespace kelwise {

ProgressionMetre ProgressionMetreOf(int beatsPerChord, int grooveBeats) {
    const int beats = std::max(beatsPerChord, 1);
    // Bar length is the greatest common divisor, so it divides both: 6 beats per chord with a
    // 4-beat groove gives 2-beat bars and 3 bars per chord; 4 and 4 give one bar of 4.
    const int bar = std::gcd(beats, std::max(grooveBeats, 1));
    return {bar, beats / bar};
}

std::vector<int> ProgressionRoundTempos(const ProgressionLink& link, int startTempo) {
    std::vector<int> tempos;
    // At least one round, even when the link reports none to the end.
    const int rounds = std::max(link.RoundsToEnd(startTempo), 1);
    tempos.reserve(static_cast<std::size_t>(rounds));
    for (int round = 0; round < rounds; ++round) {
        tempos.push_back(link.TempoOfRound(round, startTempo));
    }
    return tempos;
}

bool LoadProgressionDrill(TDAXDrill& drill, const ShapePlan& plan, const std::vector<int>& tempos,
                          const ProgressionMetre& metre, const DiagramSettings& diagrams,
                          std::string& error) {
    const std::size_t chords = plan.chords.size();
    const std::size_t bars = static_cast<std::size_t>(std::max(metre.barsPerChord, 1));
    // Total bars of the run, e.g. 3 chords of 2 bars over 4 rounds make 24 steps.
    const std::size_t steps = chords * bars * tempos.size();
    if (chords == 0 || tempos.empty()) {
        error = "The progression has no chords to play.";
        return false;
    }
    if (steps > static_cast<std::size_t>(TDAXDrill::kMaxSteps)) {
        error = "The run is too long: " + std::to_string(chords) + " chords, " +
                std::to_string(tempos.size()) + " times round make " + std::to_string(steps) +
                " bars; at most " + std::to_string(TDAXDrill::kMaxSteps) +
                " fit. Use fewer chords, fewer beats or a smaller tempo range.";
        return false;
    }
    drill.DrillType = drill_type::kProgression;
    std::vector<std::string> shown;
    // Each distinct shape record is added once, in order of first use, however often its chord
    // recurs.
    for (const PlannedChord& chord : plan.chords) {
        const std::string& record = chord.Shape().record;
        if (std::find(shown.begin(), shown.end(), record) == shown.end()) {
            shown.push_back(record);
        }
    }
    for (const std::string& record : shown) {
        drill.AddChordText(record);
    }
    drill.PendingMessage.clear();

    // One question per bar, so that the question table and the step agree.
    std::vector<TDAXAtom> atoms;
    std::vector<FixedStep> sequence;
    atoms.reserve(steps);
    sequence.reserve(steps);
    std::vector<AtomPart> parts;
    parts.reserve(chords);
    // Atom parts are built once per chord and copied into every bar and round that plays it.
    for (const PlannedChord& chord : plan.chords) {
        const PlacedShape& shape = chord.Shape();
        parts.push_back(MakeAtomPart(shape.chord, PlacedAt(shape.chord, shape.position), diagrams));
    }
    for (std::size_t round = 0; round < tempos.size(); ++round) {
        for (std::size_t c = 0; c < chords; ++c) {
            for (std::size_t bar = 0; bar < bars; ++bar) {
                TDAXAtom& atom = atoms.emplace_back();
                atom.First = parts[c];
                atom.RootPitch = atom.First.RootPitch;
                // Only the first bar of each round carries that round's tempo; every other step
                // gets 0. With 3 chords of 2 bars, steps 0, 6, 12 ... carry tempos.
                const bool roundStarts = c == 0 && bar == 0;
                sequence.push_back(
                    {static_cast<int>(atoms.size() - 1), roundStarts ? tempos[round] : 0});
            }
        }
    }
    drill.SetFixedSequence(std::move(atoms), std::move(sequence));
    return true;
}

}  // namespace kelwise
