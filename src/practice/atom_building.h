#pragma once
// How a drill's chords become its questions, type by type. The drill (drill.h) owns the chords
// and the questions; these functions only compute.

#include <string>
#include <vector>

#include "chords/chord_record.h"
#include "chords/diagram_settings.h"
#include "practice/drill_atom.h"

namespace kelwise {

class RandomSource;
class TGroup;

// A drill never holds more questions than this.
inline constexpr int kMaxDrillAtoms = 2000;
// Where a chord's frets end when the profile names no usable limit.
inline constexpr int kDefaultRangeEnd = 12;
// Groups move a chord by at most this many frets; larger offsets do not reach the drills.
inline constexpr int kMaxChordOffset = 4;

// A chord of a drill with the frets it may be played within.
struct DrillChord {
    std::string text;  // the record the chord was read from
    TDAXChord chord;
    int rangeLow = 1;
    int rangeHigh = kDefaultRangeEnd;
};

// The positions `p` (as FitsFrets takes them) at which the chord fits between the frets low and
// high, lowest first; an open-position chord only fits at 0.
std::vector<int> PositionsInRange(const TDAXChord& chord, int low, int high);
// The fret of column 0 when the chord is placed at `p`: its offset added, the nut for an
// open-position chord.
int PlacedAt(const TDAXChord& chord, int p);

struct AtomRecipe {
    int type = 0;
    const std::vector<DrillChord>* chords = nullptr;
    int maxFretSetting = 0;    // the profile's highest fret for drills
    DiagramSettings diagrams;  // how questions are named and pictured
    RandomSource* random = nullptr;
    const TGroup* currentGroup = nullptr;  // the loop type plays this group's chords
};

// The questions of a drill type, shuffled as the type wants them; at most kMaxDrillAtoms. Types
// without a drill give none, and so do chords that fit nowhere.
std::vector<TDAXAtom> BuildDrillAtoms(const AtomRecipe& recipe);

}  // namespace kelwise
