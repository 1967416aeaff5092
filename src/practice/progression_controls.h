#pragma once
// The Progressions tab's controls as values, and how a profile keeps them between runs: one
// named variable per control ("ProgChoice", "ProgChords", ...). A profile without them reads as
// the defaults; values out of range are brought into range, so a damaged file still gives a
// usable page. Programs that do not know the variables keep ignoring them.

#include <string>

#include "storage/item_tree.h"

namespace kelwise {

struct ProgressionControls {
    int choice = 0;  // the built-in progression, -1 for typed chords
    std::string chords;
    std::string key = "C";
    int form = 0;  // ChordForm: written, triads, sevenths, extended
    int beats = 4;
    int mm = 70;
    int mmEnd = 90;
    int mmStep = 5;
    int voicings = 0;  // VoicingSet: hundred, archive, own
    bool operator==(const ProgressionControls&) const = default;
};

// The rise per time round the tab offers.
inline constexpr int kMinTempoStep = 1;
inline constexpr int kMaxTempoStep = 40;
// Typed chords longer than this are not kept (a progression has at most a few hundred bytes).
inline constexpr std::size_t kMaxStoredChords = 2000;

// The controls the profile keeps. No chords stored means nothing was stored: the caller starts
// on a built-in progression. A stored built-in choice whose chords differ from the stored ones
// (the list changed since) reads as typed chords, so the user's progression is what comes back.
ProgressionControls ReadProgressionControls(const TDataItem& profile);
void StoreProgressionControls(TDataItem& profile, const ProgressionControls& controls);

}  // namespace kelwise
