/*
 * Sorts chords for the archive. TypeRank places a type name in ChordTypeOrder, and ArchiveSortKey
 * gathers the values the archive order compares, so a sort computes them once per chord.
 * CompareArchiveKeys, ArchiveOrder and FamilyOrder each return negative, zero or positive, like a
 * three-way comparison.
 */
#include "chords/chord_order.h"

#include <algorithm>

#include "chords/chord_record.h"

namespace kelwise {

int TypeRank(std::string_view name) {
    const auto it = std::find(ChordTypeOrder.begin(), ChordTypeOrder.end(), name);
    return it == ChordTypeOrder.end() ? kUnlistedTypeRank
                                      : static_cast<int>(it - ChordTypeOrder.begin());
}

ArchiveSortKey ArchiveSortKey::Of(const TDAXChord& chord) {
    return {TypeRank(chord.Name), chord.BassRootString(), chord.LowestString(), chord.PlayedCount(),
            chord.FretString()};
}

int CompareArchiveKeys(const ArchiveSortKey& a, const ArchiveSortKey& b) {
    if (const int d = a.rank - b.rank; d != 0) {
        return d;
    }
    // Reversed because a higher string number is a lower string. For example, 022100 with its root
    // on string 6 against -02220 with its root on string 5 gives 5 - 6 = -1, so the first comes
    // first.
    if (const int d = b.bassRootString - a.bassRootString; d != 0) {
        return d;
    }
    // Lowest string and played count come from the same marks as the fret string, so equal fret
    // strings leave nothing further to compare.
    if (a.frets == b.frets) {
        return 0;
    }
    if (const int d = b.lowestString - a.lowestString; d != 0) {
        return d;
    }
    if (const int d = a.playedCount - b.playedCount; d != 0) {
        return d;
    }
    return a.frets < b.frets ? -1 : 1;
}

int ArchiveOrder(const TDAXChord& a, const TDAXChord& b) {
    return CompareArchiveKeys(ArchiveSortKey::Of(a), ArchiveSortKey::Of(b));
}

int FamilyOrder(const TDAXChord& a, const TDAXChord& b) {
    if (const int d = TypeRank(a.Name) - TypeRank(b.Name); d != 0) {
        return d;
    }
    if (a.Family != b.Family) {
        return a.Family < b.Family ? -1 : 1;
    }
    if (a.In100 != b.In100) {
        return a.In100 ? -1 : 1;
    }
    return ArchiveOrder(a, b);
}

}  // namespace kelwise
