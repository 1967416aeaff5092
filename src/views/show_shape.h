#pragma once
// Puts a chord shape on the fretboard as packed marks.

#include <array>
#include <cstdint>
#include <string_view>

#include "views/instrument.h"

namespace kelwise {

class TVGuitar;

// Label modes of ShowShape.
namespace shape_label {
inline constexpr int kPlain = 0, kFingers = 1, kHidden = 2, kDegrees = 3, kNotes = 4;
}

// `frets`, `fingers` and `rootPattern` are six characters in fret-string order (string 6 first):
// frets "0".."9" are columns above `baseFret` and "-" an unplayed string; fingers "1".."4";
// the root pattern "X" where the string sounds the root. Clears the board first. With
// `highlight`, the other positions of each chord tone get a ring. Characters missing from a
// short text count as "-"; an unknown mode labels like mode 0. Note names are spelled from the
// root by each tone's degree in the chord type `type` ("maj", "7#9" ...; empty reads the
// tones as most chords do), the root itself with `sharp`.
void ShowShape(std::string_view frets, std::string_view fingers, std::string_view rootPattern,
               int baseFret, TVGuitar& guitar, bool sharp, bool highlight, int mode,
               std::string_view type = {});

// The packed marks, by position index, that ShowShape without highlight puts on `guitar`, which
// stays as it is: a coming shape for the guitar's faint layer.
std::array<std::uint32_t, TVInstrument::kPositionCount> ShapeMarks(
    std::string_view frets, std::string_view fingers, std::string_view rootPattern, int baseFret,
    const TVGuitar& guitar, bool sharp, int mode, std::string_view type = {});

}  // namespace kelwise
