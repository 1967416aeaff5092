/*
 * Turns one click on the editor's diagram into an edit of a chord's marks, fingers and root.
 * Decide picks the action from the clicked cell's current mark and the modifier flags.
 * ApplyEditorClick then changes that cell or its whole string row, and finally lets the chord
 * recompute its root marks without moving the shape.
 */
#include "chords/chord_editing.h"

#include "music/pitch.h"

namespace kelwise {

namespace {

constexpr int kFingerSteps = 5;  // none, then fingers 1..4

// An empty cell always takes a note whatever the modifiers; on a note the right button wins over
// Ctrl, and Ctrl on a root mark falls through to removal.
EditorAction Decide(const EditorClick& click, int mark) {
    if (mark == TDAXChord::kNoMark) {
        return EditorAction::PlaceNote;
    }
    if (click.rightButton) {
        return EditorAction::CycleFinger;
    }
    if (click.ctrl && mark != TDAXChord::kRootNote) {
        return EditorAction::SetRoot;
    }
    return EditorAction::RemoveNote;
}

}  // namespace

EditorAction ApplyEditorClick(TDAXChord& chord, const EditorClick& click) {
    if (click.string < 1 || click.string > kStringCount || click.column < 0 ||
        click.column >= kChordColumns) {
        return EditorAction::None;
    }
    // Strings are numbered from 1, rows from 0.
    const auto row = static_cast<std::size_t>(click.string - 1);
    const auto column = static_cast<std::size_t>(click.column);
    int& mark = chord.Marks[row][column];
    int& finger = chord.Fingers[row][column];
    // The pitch class counted from the string's open pitch, without Fret: string 5 column 3 gives
    // 9 + 3 = 12, pitch class 0.
    const int rootOfCell = PitchClass(click.column + OpenPitch(click.string));

    const EditorAction action = Decide(click, mark);
    switch (action) {
        case EditorAction::PlaceNote:
            // A string carries one note, so the row is cleared first and the note's old finger
            // goes with it.
            chord.Marks[row].fill(TDAXChord::kNoMark);
            chord.Fingers[row].fill(0);
            mark = TDAXChord::kNote;
            if (click.ctrl) {
                chord.Root = rootOfCell;
            }
            break;
        case EditorAction::CycleFinger:
            // Steps through 0..4 and wraps from 4 back to 0.
            finger = (finger + 1) % kFingerSteps;
            break;
        case EditorAction::SetRoot:
            chord.Root = rootOfCell;
            break;
        case EditorAction::RemoveNote:
        case EditorAction::None:
            mark = TDAXChord::kNoMark;
            finger = 0;
            break;
    }
    // Root marks are recomputed after every action; the shape is never shifted, so the clicked
    // note keeps its column.
    chord.UpdateRootMarks();
    return action;
}

}  // namespace kelwise
