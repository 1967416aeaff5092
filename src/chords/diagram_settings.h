#pragma once
// The user's display choices that chord diagrams and their picture names follow. The profile
// holds them; the application reads them from there and hands them to the chord library.

#include "music/note_names.h"

namespace kelwise {

struct DiagramSettings {
    bool vertical = false;                  // strings drawn upright
    bool leftHanded = false;                // string order mirrored
    bool headstockRight = false;            // horizontal diagrams with the nut on the right
    Notation notation = Notation::English;  // spelling of the roots in diagram labels

    // From the profile's chord display choice and its fretboard view (0 above, 1 front,
    // 2 left-handed above, 3 left-handed front).
    static DiagramSettings FromProfile(bool verticalChords, int fretboardView, Notation notation) {
        DiagramSettings s;
        s.vertical = verticalChords;
        s.leftHanded = fretboardView == 2 || fretboardView == 3;
        s.headstockRight = fretboardView == 1 || fretboardView == 2;
        s.notation = notation;
        return s;
    }
};

}  // namespace kelwise
