#pragma once
// Helpers shared by the chord tests.

#include <string_view>

#include "chords/chord_record.h"

namespace kelwise {

inline TDAXChord ChordFromText(std::string_view text) {
    TDAXChord chord;
    chord.FromText(text);
    return chord;
}

}  // namespace kelwise
