#pragma once
// How a planned progression plays as a drill. The plan becomes the drill structures every drill
// plays: one question per chord and bar, in order, time round after time round, each shape at
// the fret the plan placed it. The first bar of every round carries that round's tempo, so the
// groove, the count-in, Stop, the rating page and the export work as for any drill.
//
// The beat clock counts whole bars per step. A chord's beats are made of bars of the largest
// length that divides both the chord's beats and the groove's bar, so that the groove is played
// from its first beat at every chord change. Plain C++; UI thread.

#include <string>
#include <vector>

#include "chords/diagram_settings.h"
#include "practice/drill.h"
#include "practice/shape_choice.h"

namespace kelwise {

// The bar the clock counts while a progression plays.
struct ProgressionMetre {
    int beatsPerBar = 4;
    int barsPerChord = 1;
    bool operator==(const ProgressionMetre&) const = default;
};
ProgressionMetre ProgressionMetreOf(int beatsPerChord, int grooveBeats);

// The tempo of every time round, from the start tempo up to the link's end tempo.
std::vector<int> ProgressionRoundTempos(const ProgressionLink& link, int startTempo);

// Fills an emptied drill: the progression type, the plan's distinct shapes as its chords (for
// the rating page and the log), and its questions and steps. False, with the reason, when the
// run would not fit the clock's sequence.
bool LoadProgressionDrill(TDAXDrill& drill, const ShapePlan& plan, const std::vector<int>& tempos,
                          const ProgressionMetre& metre, const DiagramSettings& diagrams,
                          std::string& error);

}  // namespace kelwise
