#pragma once
// The progress record of a progression. Its key names what is played, not how it was written:
//   "PROG:" chord " " chord ... "@" key
// where a chord is its root in semitones above the key's tonic, ":" and its archive type name
// ("PROG:2:m7 7:7 0:maj7@Bb" for ii7 V7 Imaj7 in B flat, also when typed as Cm7 F7 Bbmaj7), and
// the key is written in one fixed spelling per root and mode. Profile variable names are kept
// in capitals, so a key must not depend on letter case; digits and the type names do not.
//
// Earlier versions keyed a progression by its numerals ("PROG:ii7 V7 Imaj7@Bb", stored as
// "PROG:II7 V7 IMAJ7@BB"); FoldOldProgressionRecords moves such records to the new keys.
// Plain C++, UI thread only.

#include <optional>
#include <string>
#include <string_view>

#include "practice/progression.h"
#include "practice/progression_link.h"

namespace kelwise {

class TDataItem;

inline constexpr std::string_view kProgressionKeyPrefix = "PROG:";

// The key of a resolved progression.
std::string ProgressionRecordKey(const Progression& progression);
// True for any progression record key, old or new, in any letter case.
bool IsProgressionRecordKey(std::string_view key);

// What a record key says about its progression: the chords by name in the key, the key, and a
// title for lists ("Cm7 F7 Bbmaj7 in Bb"). Nothing when the key is not one of ours or names a
// chord type the program does not know.
struct ProgressionOfKey {
    ProgressionLink link;  // chords and key; the other values as a new link has them
    std::string title;
};
std::optional<ProgressionOfKey> ReadProgressionRecordKey(std::string_view key);

// The link last played for a record, kept with the record so that a review plays the same
// beats, tempos and voicings; empty when none was kept.
std::string StoredProgressionLink(const TDataItem& profile, std::string_view key);
void StoreProgressionLink(TDataItem& profile, std::string_view key, std::string_view link);

// Moves the records (level, reviews, dates, tempo) of progressions stored under old keys to
// their new keys, and rewrites the practice log's progression keys the same way. The log knows
// how each old key was written before it was stored in capitals; an old key that the log does
// not name is read as stored. Where a record already exists under the new key, the more
// recently rated one is kept. A record whose key does not read stays as it is. Returns the
// number of old keys moved.
int FoldOldProgressionRecords(TDataItem& profile);

}  // namespace kelwise
