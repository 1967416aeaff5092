/*
 * Reads and writes the Progressions tab's controls as nine named profile variables, with the
 * built-in choice kept as its identifier. Reading looks at the chords first, and only when they
 * are present does it resolve the choice, check the key and clamp each number.
 */
#include "practice/progression_controls.h"

#include <algorithm>

#include "playback/tempo.h"
#include "practice/builtin_progressions.h"
#include "practice/progression.h"

namespace kelwise {

namespace {

// The built-in progression is kept by its identifier, not its list position, so a list that
// grows or is reordered still brings back the same progression.
constexpr std::string_view kChoice = "ProgChoice";
constexpr std::string_view kChords = "ProgChords";
constexpr std::string_view kKey = "ProgKey";
constexpr std::string_view kForm = "ProgForm";
constexpr std::string_view kBeats = "ProgBeats";
constexpr std::string_view kTempo = "ProgMM";
constexpr std::string_view kTempoEnd = "ProgMMEnd";
constexpr std::string_view kTempoStep = "ProgMMStep";
constexpr std::string_view kVoicings = "ProgVoicings";

// Linear search over the built-in list; -1 when no entry has the identifier, which the reader then
// treats as typed chords.
int BuiltinIndex(std::string_view id) {
    const auto builtins = BuiltinProgressions();
    for (std::size_t i = 0; i < builtins.size(); ++i) {
        if (builtins[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A stored value outside [low, high] is pulled to the nearer end, e.g. a stored beat count of 0
// reads as kMinBeatsPerChord.
int Clamped(const TDataItem& profile, std::string_view name, int fallback, int low, int high) {
    return std::clamp(profile.GetInt(name, fallback), low, high);
}

}  // namespace

ProgressionControls ReadProgressionControls(const TDataItem& profile) {
    const ProgressionControls defaults;
    ProgressionControls c;
    c.chords = profile.GetString(kChords, "");
    if (c.chords.size() > kMaxStoredChords) {
        c.chords.clear();
    }
    // Empty chords, whether never stored or cleared for length, discard every other stored value
    // and return the whole default set.
    if (c.chords.empty()) {
        return defaults;
    }
    c.choice = BuiltinIndex(profile.GetString(kChoice, ""));
    // A choice is kept only when its built-in's chords still equal the stored text; otherwise the
    // stored chords come back as typed ones.
    if (c.choice >= 0 &&
        BuiltinProgressions()[static_cast<std::size_t>(c.choice)].chords != c.chords) {
        c.choice = -1;
    }
    c.key = profile.GetString(kKey, defaults.key);
    // The key text is only checked for length here, not parsed as a key.
    if (c.key.empty() || c.key.size() > 8) {
        c.key = defaults.key;
    }
    c.form = Clamped(profile, kForm, defaults.form, 0, 3);
    c.beats = Clamped(profile, kBeats, defaults.beats, kMinBeatsPerChord, kMaxBeatsPerChord);
    c.mm = Clamped(profile, kTempo, defaults.mm, kTempoLow, kTempoHigh);
    c.mmEnd = Clamped(profile, kTempoEnd, defaults.mmEnd, kTempoLow, kTempoHigh);
    c.mmStep = Clamped(profile, kTempoStep, defaults.mmStep, kMinTempoStep, kMaxTempoStep);
    c.voicings = Clamped(profile, kVoicings, defaults.voicings, 0, 2);
    return c;
}

void StoreProgressionControls(TDataItem& profile, const ProgressionControls& c) {
    const auto builtins = BuiltinProgressions();
    // An out-of-range choice, including -1 for typed chords, is stored as an empty identifier.
    const bool builtin = c.choice >= 0 && c.choice < static_cast<int>(builtins.size());
    profile.SetString(kChoice, builtin ? builtins[static_cast<std::size_t>(c.choice)].id : "");
    // Oversized chords are stored as empty, so the next read returns the defaults rather than the
    // long text.
    profile.SetString(kChords, c.chords.size() > kMaxStoredChords ? "" : c.chords);
    profile.SetString(kKey, c.key);
    profile.SetInt(kForm, c.form);
    profile.SetInt(kBeats, c.beats);
    profile.SetInt(kTempo, c.mm);
    profile.SetInt(kTempoEnd, c.mmEnd);
    profile.SetInt(kTempoStep, c.mmStep);
    profile.SetInt(kVoicings, c.voicings);
}

}  // namespace kelwise
