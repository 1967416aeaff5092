#pragma once
// The chord qualities the progressions know: the spellings of chord-name suffixes and the family
// and size of each archive type, which the triads/sevenths/extended forms move between.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelwise {

enum class ChordFamily : std::uint8_t {
    Major,
    Minor,
    Dominant,
    HalfDiminished,
    Diminished,
    Augmented,
    Suspended,
    MinorMajor,
    Other
};

// How far a type is grown: 0 a triad (or less), 1 a four-note chord, 2 an extended chord.
struct ChordQuality {
    ChordFamily family = ChordFamily::Other;
    int size = 0;
};

// The suffix with the usual symbols replaced by letters ("ø" -> "m7b5", "°7" -> "dim7", "Δ" ->
// "maj7", "♭" -> "b", "♯" -> "#").
std::string PlainChordSymbols(std::string_view text);

// See ArchiveTypeOfSuffix in progression.h; `suffix` must already be plain (PlainChordSymbols).
std::optional<std::string> ArchiveTypeOfPlainSuffix(std::string_view suffix);

ChordQuality QualityOf(std::string_view archiveType);

// Minor and diminished types: written in lower case as numerals.
bool IsMinorLike(std::string_view archiveType);

}  // namespace kelwise
