#pragma once
// The progression drill link: "Progression@" and a parameter string in the record syntax,
//   Progression@Chords=ii7 V7 Imaj7;Key=Bb;Beats=4;MM=60;MMEnd=70;MMStep=5;Voicings=hundred;
// Chords (numerals or names separated by spaces) is required; the rest is optional:
//   Key      the key (ParseKey), C when absent
//   Beats    beats per chord, 4 when absent
//   MM       tempo to start at, 0 (the caller's default tempo) when absent
//   MMEnd    tempo to end at, MM when absent; not below MM
//   MMStep   rise per time round, 5 when absent and MMEnd is above MM; 0 means no rise
//   Voicings hundred | archive | own, hundred when absent
//   Form     written | triads | sevenths | extended, written when absent
// Keys are read in any letter case. Tempos lie in kTempoLow..kTempoHigh. Plain C++.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "practice/progression.h"

namespace kelwise {

inline constexpr std::string_view kProgressionLinkPrefix = "Progression@";
inline constexpr int kDefaultProgressionStep = 5;
inline constexpr int kMaxProgressionStep = 40;

// Which chords the shape choice may take voicings from.
enum class VoicingSet : std::uint8_t { Hundred, Archive, Own };
// "hundred", "archive", "own"; ParseVoicingSet reads these back (any case).
std::string_view VoicingSetName(VoicingSet set);
std::optional<VoicingSet> ParseVoicingSet(std::string_view text);

struct ProgressionLink {
    std::string chords;  // as written in the link
    MusicalKey key;
    int beats = 4;
    int mm = 0;      // 0: not given, the caller's default tempo
    int mmEnd = 0;   // 0: not given, the start tempo
    int mmStep = 0;  // rise per time round; 0 no rise
    VoicingSet voicings = VoicingSet::Hundred;
    ChordForm form = ChordForm::AsWritten;
    bool operator==(const ProgressionLink&) const = default;

    // The tempo of time round `round` (0 the first) when `mm` is the start tempo the caller
    // resolved: rises by mmStep each round and stays at the end tempo once reached.
    int TempoOfRound(int round, int startTempo) const;
    // The tempo rounds until the end tempo is reached (1 when the tempo does not rise).
    int RoundsToEnd(int startTempo) const;
};

// True when `link` starts with kProgressionLinkPrefix (any letter case).
bool IsProgressionLink(std::string_view link);

// Reads a link with or without its prefix. The chords are parsed (ParseProgression) so that a
// link that reads here also plans; every value out of range is an error naming the key.
Parsed<ProgressionLink> ParseProgressionLink(std::string_view link);

// The progression the link describes, with its Form applied.
Parsed<Progression> LinkProgression(const ProgressionLink& link);

// The link text with its prefix; values that equal the defaults are still written, in the order
// Chords, Key, Beats, MM, MMEnd, MMStep, Voicings, Form (MM, MMEnd and MMStep only when mm > 0).
// ParseProgressionLink reads it back to an equal link.
std::string FormatProgressionLink(const ProgressionLink& link);

// The key the progress records keep a progression's rating under (progression_records.h): made
// from what the chords resolve to, so one progression written as numerals or as names, with or
// without its Form, has one record. Stable for equal links.
std::string ProgressionSkillKey(const ProgressionLink& link);

}  // namespace kelwise
