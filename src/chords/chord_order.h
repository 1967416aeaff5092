#pragma once
// The reading order of chords: the order of chord types, and the two orders the archive sorts by.

#include <array>
#include <string>
#include <string_view>

namespace kelwise {

class TDAXChord;

// The reading order of chord type names. "min", "M7" and the other spellings that no built-in
// chord uses are listed so that user chords named that way find their place; the empty name
// sorts after every listed type.
inline constexpr std::array<std::string_view, 59> ChordTypeOrder = {
    "maj",    "maj7",  "M7",    "maj7b5", "maj7#5", "maj7#11", "maj/b9", "add9",  "6",    "M6",
    "6/9",    "6add9", "maj9",  "M9",     "maj13",  "7",       "7b9",    "7#9",   "7b5",  "7#5",
    "7#11",   "7b9#5", "7sus4", "9",      "9b5",    "9#5",     "9#11",   "b9#5",  "#9#5", "11",
    "13",     "13b9",  "min",   "m",      "m/add9", "m(add9)", "m/9",    "madd9", "m6",   "m6/9",
    "m6add9", "m7",    "m7b5",  "m9",     "m9+7",   "m11",     "m13",    "m+7",   "dim",  "dim7",
    "aug",    "+",     "+7",    "+7b9",   "sus4",   "sus7",    "5",      "b5",    "",
};

static_assert(ChordTypeOrder[57] == "b5" && ChordTypeOrder[58].empty());

// Position of `name` in ChordTypeOrder (exact, case-sensitive), or 100 for a name not listed.
inline constexpr int kUnlistedTypeRank = 100;
int TypeRank(std::string_view name);

// What ArchiveOrder looks at, taken from a chord once so that sorting need not recompute it.
struct ArchiveSortKey {
    int rank = 0;
    int bassRootString = 0;
    int lowestString = 0;
    int playedCount = 0;
    std::string frets;

    static ArchiveSortKey Of(const TDAXChord& chord);
};
int CompareArchiveKeys(const ArchiveSortKey& a, const ArchiveSortKey& b);

// Negative when a comes first in the archive: by type, then chords whose lowest root lies on a
// lower string, then (for different shapes) chords reaching lower strings, chords with fewer
// strings, and the fret strings byte by byte. Chords of one type with the same fret string and
// the same lowest root string compare equal.
int ArchiveOrder(const TDAXChord& a, const TDAXChord& b);

// Negative when a comes first in family order: by type, family number, "100 chords" members
// first, then ArchiveOrder.
int FamilyOrder(const TDAXChord& a, const TDAXChord& b);

}  // namespace kelwise
