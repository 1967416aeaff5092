/*
 * Builds one question part from a chord placed at a fret position, and compares two parts by chord
 * record and position.
 */
#include "practice/drill_atom.h"

#include "chords/diagram_names.h"

namespace kelwise {

AtomPart MakeAtomPart(const TDAXChord& chord, int position, const DiagramSettings& diagrams) {
    // Only the copy is moved. The record, fingering, frets and root pattern come from the unplaced
    // chord, while the name, notes, root and picture come from the placed one; two positions of
    // one chord therefore share ChordText and differ only in Position.
    TDAXChord placed = chord;
    placed.Fret = chord.Nut ? 0 : position;
    AtomPart part;
    part.ChordText = chord.ToText();
    part.DisplayName = placed.DisplayName(diagrams.notation, chord.Sharp);
    part.Fingering = chord.FingerString();
    part.Notes = placed.LowToHighPitches(placed.Fret);
    part.Label = part.DisplayName;
    part.Position = placed.Fret;
    part.RootPitch = placed.SoundingRoot();
    part.ImageName = DiagramName(placed, part.RootPitch, placed.Fret, false, false, true, true,
                                 chord.Sharp, diagrams);
    part.Frets = chord.FretString();
    part.RootPattern = chord.RootPattern();
    part.Sharp = chord.Sharp;
    return part;
}

bool SamePart(const AtomPart& a, const AtomPart& b) {
    return a.Position == b.Position && a.ChordText == b.ChordText;
}

}  // namespace kelwise
