#pragma once
// TDAXAtom: one question of a drill. A single question is one chord at one fret position; a
// question/answer pair is two ("first" and "second"). Each part carries everything the drill
// needs later without the chord: what to compare, what to play, what to show and name.

#include <string>

#include "chords/chord_record.h"
#include "chords/diagram_settings.h"

namespace kelwise {

struct AtomPart {
    std::string ChordText;  // the chord's record; empty for the missing second part
    std::string DisplayName;
    std::string Fingering{kEmptyShape};
    std::string Notes;  // MIDI note numbers as bytes, lowest first
    std::string Label;  // the chord's name in the key it sounds in at this position
    int Position = 0;   // fret of the shape's column 0
    int RootPitch = 0;  // pitch class of the root as it sounds here
    std::string ImageName;
    // For the fretboard.
    std::string Frets{kEmptyShape};
    std::string RootPattern{kEmptyShape};
    bool Sharp = false;

    bool Empty() const { return ChordText.empty(); }
};

struct TDAXAtom {
    bool Moved = false;  // work flag of the shuffle
    AtomPart First;
    AtomPart Second;
    int RootPitch = 0;  // pitch class of the first chord's root where it is played
    bool Variant = false;
};

// The part for `chord` played with its column 0 at `position` (an open-position chord always at
// the nut), named and pictured as the user's diagram settings want it.
AtomPart MakeAtomPart(const TDAXChord& chord, int position, const DiagramSettings& diagrams);
// Two parts are the same question part: same chord record at the same position.
bool SamePart(const AtomPart& a, const AtomPart& b);

}  // namespace kelwise
