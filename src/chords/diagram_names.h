#pragma once
// Picture names of chord diagrams. A page does not embed chord pictures: it names them
// ("CHORD?C6=022100;Name=maj;...", "BIGCHORD?Chord=...") and the picture is drawn when the
// viewer asks for the name. These functions build the names the pages use.

#include <string>

#include "chords/chord_record.h"
#include "chords/diagram_settings.h"

namespace kelwise {

// The "CHORD?" name of a chord's small diagram. The label is empty without `withName`; else
// `Nome`, or `Name` when `root` < 0, or the root's name (spelt with `sharp`) followed by `Name`.
// `fret` is written with `withFret` when it is at least 0. `grey` draws the diagram in grey,
// `colour` draws a user chord in dark blue. The user's orientation settings are written out.
std::string DiagramName(const TDAXChord& chord, int root, int fret, bool grey, bool colour,
                        bool withFret, bool withName, bool sharp, const DiagramSettings& settings);

// The archive list: labelled with the type name, user chords in dark blue.
std::string ArchiveDiagramName(const TDAXChord& chord, const DiagramSettings& settings);
// Groups, studies and the other chord lists: the same in black.
std::string PlainDiagramName(const TDAXChord& chord, const DiagramSettings& settings);
// The finder's positions: no label, the position number beside the grid.
std::string FinderDiagramName(const TDAXChord& chord, bool sharp, const DiagramSettings& settings);

// An image tag showing the chord's big diagram, with its fret number when `withFretNumber`.
std::string BigDiagramTag(const TDAXChord& chord, bool withFretNumber = false);

}  // namespace kelwise
