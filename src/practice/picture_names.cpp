/*
 * Turns a profile's fretboard settings into a diagram orientation and writes "CHORD?" picture
 * names as "key=value;" items in a fixed order. DefaultDiagramNames captures the orientation and
 * the notation in a builder. DiagramNames then fixes the flag arguments for the two common uses, a
 * plain list diagram and a diagram at a position.
 */
#include "practice/picture_names.h"

#include "practice/user_settings.h"
#include "storage/numbers.h"

namespace kelwise {

// The view values map as follows: 1 and 2 put the headstock right, and 2 and 3 are left-handed, so
// view 2 sets both. The vertical flag comes from its own setting.
DiagramOrientation OrientationFromProfile(const TDataItem& profile) {
    const int view = Get(profile, setting::kFretboardView);
    DiagramOrientation orientation;
    orientation.vertical = Get(profile, setting::kVerticalChords);
    orientation.leftHanded = view == 2 || view == 3;
    orientation.headstockRight = view == 1 || view == 2;
    return orientation;
}

std::string DefaultDiagramName(const TDAXChord& chord, int root, int fret, bool grey, bool colour,
                               bool withFret, bool withName, bool sharp,
                               const DiagramOrientation& orientation, Notation notation) {
    std::string label;
    // The label is chosen in this order: `Nome` when it is set, otherwise the bare `Name` when
    // `root` < 0, otherwise the note name of `root` before `Name`. Root 2 with "m7" gives "Dm7".
    // Without `withName` the label stays empty, but "Name=" is still written.
    if (withName) {
        if (!chord.Nome.empty()) {
            label = chord.Nome;
        } else if (root < 0) {
            label = chord.Name;
        } else {
            label = std::string(NoteName(notation, root, sharp)) + chord.Name;
        }
    }
    std::string name = "CHORD?";
    if (grey) {
        name += "NTVL=1;";
    }
    name += "C6=" + chord.FretString() + ";Name=" + label + ";";
    // Offset is written only when positive. Fret 0 is written, because only a negative fret or
    // `withFret` false leaves it out.
    if (chord.Offset > 0) {
        name += "Offset=" + std::to_string(chord.Offset) + ";";
    }
    if (withFret && fret >= 0) {
        name += "Fret=" + std::to_string(fret) + ";";
    }
    name += "Family=" + std::to_string(chord.Family) + ";";
    if (orientation.vertical) {
        name += "Vert=1;";
    }
    if (orientation.leftHanded) {
        name += "Lefty=1;";
    }
    if (orientation.headstockRight) {
        name += "HeadstockRight=1;";
    }
    if (chord.Nut) {
        name += "Nut=1;";
    }
    if (chord.In100) {
        name += "In100=1;";
    }
    if (chord.InHundredFamily()) {
        name += "FIn100=1;";
    }
    // Root is reduced modulo 12 and written last with no trailing ';', so the colour item starts
    // with its own ';'.
    name += "Root=" + std::to_string(Modulo(chord.Root, 12));
    // Only chords that are not built in take the colour, even when `colour` is set.
    if (colour && !chord.BuiltIn) {
        name += ";Color=$900000";
    }
    return name;
}

DiagramNames DefaultDiagramNames(const DiagramOrientation& orientation, Notation notation) {
    DiagramNames names;
    // The orientation and the notation are captured by value, so the builder does not depend on
    // the caller's objects.
    names.diagramName = [orientation, notation](const TDAXChord& chord, int root, int fret,
                                                bool grey, bool colour, bool withFret,
                                                bool withName, bool sharp) {
        return DefaultDiagramName(chord, root, fret, grey, colour, withFret, withName, sharp,
                                  orientation, notation);
    };
    return names;
}

// An unset builder gives an empty name. The call passes no root, no fret, no grey and no colour,
// keeps the label and uses the chord's own `Sharp`.
std::string DiagramNames::PlainDiagramName(const TDAXChord& chord) const {
    return diagramName ? diagramName(chord, -1, -1, false, false, false, true, chord.Sharp)
                       : std::string();
}

// Unlike the plain name, this one labels with the sounding root and writes the fret.
std::string DiagramNames::PositionDiagramName(const TDAXChord& chord, int fret,
                                              int soundingRoot) const {
    return diagramName
               ? diagramName(chord, soundingRoot, fret, false, false, true, true, chord.Sharp)
               : std::string();
}

}  // namespace kelwise
