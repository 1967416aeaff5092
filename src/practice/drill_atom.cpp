#include "practice/drill_atom.h"

#include "practice/picture_names.h"

namespace kelwise {

AtomPart MakeAtomPart(const TDAXChord& chord, int position, Notation notation,
                      const DiagramNames& names) {
    TDAXChord placed = chord;
    placed.Fret = chord.Nut ? 0 : position;
    AtomPart part;
    part.ChordText = chord.ToText();
    part.DisplayName = placed.DisplayName(notation, chord.Sharp);
    part.Fingering = chord.FingerString();
    part.Notes = placed.LowToHighPitches(placed.Fret);
    part.Label = part.DisplayName;
    part.Position = placed.Fret;
    part.RootPitch = placed.SoundingRoot();
    part.ImageName = names.PositionDiagramName(placed, placed.Fret, part.RootPitch);
    part.Frets = chord.FretString();
    part.RootPattern = chord.RootPattern();
    part.Sharp = chord.Sharp;
    return part;
}

bool SamePart(const AtomPart& a, const AtomPart& b) {
    return a.Position == b.Position && a.ChordText == b.ChordText;
}

}  // namespace kelwise
