#pragma once
// The chord finder page: a selector of key and chord type, and every archive position of the
// type moved to the key, as small diagrams with their position number. A click on a position
// shows it on the fretboard, a right-click also plays it.
//
// A key travels as one number, the key code: 10 × pitch class + spelling (1 sharp, 0 flat).
// The position search leaves each listed chord's position in the archive chord's `Fret`.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "chords/chord_archive.h"
#include "chords/diagram_settings.h"

namespace kelwise {

// The keys the selector offers, in its order.
inline constexpr std::array<int, 17> kFinderKeyCodes = {1,  11, 10, 21, 31, 30,  41,  50, 61,
                                                        60, 71, 81, 80, 91, 101, 100, 111};

// The HTML of the key row and the chord type rows. `prefix` goes in front of every link target
// ("CHORD_KEY=" code, "CHORD_TYPE=" type name); the current key and type are highlighted.
std::string KeyTypeSelector(std::string_view prefix, int currentKey, std::string_view currentType,
                            const std::vector<std::string>& typeNames, Notation notation);

// The positions of the chord types `typeNames` (separated by ", ") in `key` (a pitch class),
// each an image link carrying the chord record: "ADDCHORD:" + record after `linkPrefix` for a
// click and after `playPrefix` (empty: `linkPrefix`) for a right-click. Roots are spelt with
// sharps when `sharp` is set. `low` and `high` bound the search; `withTitle` puts the first
// chord's title above the list. Nothing is listed, not even the title, when nothing fits.
std::string PositionList(TDAXChords& archive, std::string_view linkPrefix,
                         std::string_view playPrefix, std::string_view typeNames, int key, int low,
                         int high, bool sharp, bool withTitle, const DiagramSettings& settings);

// The HTML title of a chord in the key it was moved to (its root spelt with its own `Sharp`).
std::string ChordTitle(const TDAXChord& chord, Notation notation);

// The finder tab's page for a key code and a chord type.
std::string FinderPage(TDAXChords& archive, int keyCode, std::string_view typeName,
                       const DiagramSettings& settings);

}  // namespace kelwise
