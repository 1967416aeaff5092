#pragma once
// The picture names the practice pages and drills put into their HTML. The chord pictures
// themselves are drawn elsewhere; this is where the practice code asks for their names and
// their bytes, so that the window can plug in the drawing code it owns.
//
// DefaultDiagramNames writes "CHORD?" names item by item from the chord and the user's diagram
// orientation; the picture source answers nothing until the window sets its callbacks.

#include <functional>
#include <string>
#include <string_view>

#include "chords/chord_record.h"
#include "music/note_names.h"

namespace kelwise {

class TDataItem;

// The user's diagram orientation: the chord display setting and the fretboard view.
struct DiagramOrientation {
    bool vertical = false;
    bool leftHanded = false;
    bool headstockRight = false;
};
DiagramOrientation OrientationFromProfile(const TDataItem& profile);

// Builds the "CHORD?" name of a small chord diagram. `root` < 0 leaves the label without a key
// name; `fret` < 0 or `withFret` false writes no position; `colour` shows user chords in dark
// blue; `grey` draws the whole diagram grey.
using DiagramNameBuilder =
    std::function<std::string(const TDAXChord& chord, int root, int fret, bool grey, bool colour,
                              bool withFret, bool withName, bool sharp)>;

struct DiagramNames {
    DiagramNameBuilder diagramName;

    // The diagram of a chord in a list, labelled by its own name, without position or colour.
    std::string PlainDiagramName(const TDAXChord& chord) const;
    // The diagram of a chord played at `fret`, labelled with its name in that key.
    std::string PositionDiagramName(const TDAXChord& chord, int fret, int soundingRoot) const;
};

std::string DefaultDiagramName(const TDAXChord& chord, int root, int fret, bool grey, bool colour,
                               bool withFret, bool withName, bool sharp,
                               const DiagramOrientation& orientation, Notation notation);
DiagramNames DefaultDiagramNames(const DiagramOrientation& orientation, Notation notation);

// The picture bytes (an image file) for the names the group pages use. Each callback returns
// false when it has no picture; an unset callback has none.
struct GroupPictures {
    using Source = std::function<bool(std::string_view name, std::string& picture)>;
    Source smallDiagram;  // "CHORD?" names
    Source skillStrip;    // "SKL:" names
    // The skill icon of a level 0..5.
    std::function<bool(int level, std::string& picture)> skillIcon;
};

}  // namespace kelwise
