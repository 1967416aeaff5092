/*
 * Builds a fresh archive as start-up does, built-in chords then any user chords, and writes each
 * chord whose name matches exactly, or every chord for an empty type, as its record and a newline,
 * in index order.
 */
#include "app/archive_listing.h"

#include "chords/chord_archive.h"

namespace kelwise {

std::string ArchiveListing(std::string_view type, std::optional<std::string_view> userChordText) {
    TDAXChords archive;
    archive.LoadBuiltIns();
    if (userChordText) {
        archive.LoadUserChords(*userChordText);
    }
    std::string listing;
    for (int i = 0; i < archive.Count(); ++i) {
        const TDAXChord& chord = *archive.Get(i);
        if (type.empty() || chord.Name == type) {
            listing += chord.ToText();
            listing += '\n';
        }
    }
    return listing;
}

}  // namespace kelwise
