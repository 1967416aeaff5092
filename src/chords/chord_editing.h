#pragma once
// What a click on a cell of the archive editor's big diagram does to the chord being made.
//
// An empty cell gets the string's only note (with Ctrl it also names the root); the right button
// on a note steps its finger 0, 1, 2, 3, 4, 0, ...; Ctrl on a note that is not a root mark makes
// its pitch class the root; any other click on a note takes it away. The root marks are found
// again afterwards, but the shape is never moved back to column 0, so the note stays under the
// pointer.

#include "chords/chord_record.h"

namespace kelwise {

struct EditorClick {
    int string = 1;  // 1..6
    int column = 0;  // 0..4
    bool rightButton = false;
    bool ctrl = false;
};

enum class EditorAction {
    None,  // the click lay outside the grid
    PlaceNote,
    CycleFinger,
    SetRoot,
    RemoveNote,
};

// Applies one click; a cell outside strings 1..6 and columns 0..4 changes nothing.
EditorAction ApplyEditorClick(TDAXChord& chord, const EditorClick& click);

}  // namespace kelwise
