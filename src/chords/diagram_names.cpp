/*
 * Builds the picture names that pages use in place of chord diagrams: DiagramName joins key=value
 * items after "CHORD?" in a fixed order, each only when its condition holds, and three wrappers
 * fix its flags for the archive, the other lists and the finder.
 */
#include "chords/diagram_names.h"

#include "music/pitch.h"

namespace kelwise {

std::string DiagramName(const TDAXChord& chord, int root, int fret, bool grey, bool colour,
                        bool withFret, bool withName, bool sharp, const DiagramSettings& settings) {
    std::string label;
    if (withName) {
        // Nome wins; otherwise a root below 0 gives the bare type name, and root 3 with sharp
        // false gives "Ebmaj" in English.
        if (!chord.Nome.empty()) {
            label = chord.Nome;
        } else if (root < 0) {
            label = chord.Name;
        } else {
            label = std::string(NoteName(settings.notation, root, sharp)) + chord.Name;
        }
    }

    std::string name = "CHORD?";
    bool first = true;
    // A ';' goes before every item but the first, so the name never has a trailing separator.
    const auto item = [&](std::string_view key, std::string_view value) {
        if (!first) {
            name += ';';
        }
        first = false;
        name += key;
        name += '=';
        name += value;
    };
    if (grey) {
        item("NTVL", "1");
    }
    item("C6", chord.FretString());
    item("Name", label);
    if (chord.Offset > 0) {
        item("Offset", std::to_string(chord.Offset));
    }
    if (withFret && fret >= 0) {
        item("Fret", std::to_string(fret));
    }
    item("Family", std::to_string(chord.Family));
    if (settings.vertical) {
        item("Vert", "1");
    }
    if (settings.leftHanded) {
        item("Lefty", "1");
    }
    if (settings.headstockRight) {
        item("HeadstockRight", "1");
    }
    // Shown at fret 0, a movable shape's column 0 is the open strings: drawn as an
    // open-position shape.
    if (chord.Nut || (withFret && fret == 0)) {
        item("Nut", "1");
    }
    if (chord.In100) {
        item("In100", "1");
    }
    if (chord.InHundredFamily()) {
        item("FIn100", "1");
    }
    // Written from the chord's own Root, not from the root argument.
    item("Root", std::to_string(PitchClass(chord.Root)));
    if (colour && !chord.BuiltIn) {
        item("Color", "$900000");
    }
    return name;
}

std::string ArchiveDiagramName(const TDAXChord& chord, const DiagramSettings& settings) {
    return DiagramName(chord, -1, -1, false, true, false, true, chord.Sharp, settings);
}

std::string PlainDiagramName(const TDAXChord& chord, const DiagramSettings& settings) {
    return DiagramName(chord, -1, -1, false, false, false, true, chord.Sharp, settings);
}

std::string FinderDiagramName(const TDAXChord& chord, bool sharp, const DiagramSettings& settings) {
    // The sounding root is passed but, with withName false, never shows in the label; a Fret of 0
    // also adds the Nut item.
    return DiagramName(chord, chord.SoundingRoot(), chord.Fret, false, false, true, false, sharp,
                       settings);
}

std::string BigDiagramTag(const TDAXChord& chord, bool withFretNumber) {
    // ToText ends with ';', so ShowFretNo=1; can follow directly; the one name fills the source,
    // the Alt text and the OnClick text.
    const std::string name = "BIGCHORD?" + chord.ToText() + (withFretNumber ? "ShowFretNo=1;" : "");
    return "<img src=\"" + name + "\" border=0 Alt=\"IMG_SRC=" + name +
           "  OnClick=\"IMG_SRC=" + name + "  \">";
}

}  // namespace kelwise
