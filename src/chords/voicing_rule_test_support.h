#pragma once
// The rule every chord the program ships must meet: the built-in table, the group texts and the
// chords that course and help pages show, play or drill. Shared by their tests.
//
// A voicing sounds at least three strings, its root and the tones that define its type (the 3rd,
// b3 for minor types, none for sus4, 7sus4, 5 and 11; the 7th of every seventh type; the added or
// altered tone the name carries), and nothing outside the type; only the plain 5th may be left
// out, and the 9th under an 11 or 13. A normal hand can finger it: a finger on every fretted
// string and on no other, each finger on one fret, fingers ascending with the fret, a barre only
// over strings it can press, with no other finger inside the barre unless it is the index's, and
// a span of at most four frets (five with an index barre at the low end).

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chords/chord_record.h"

namespace kelwise {

using ToneSet = unsigned;  // bit i: the tone i semitones above the root

struct ChordTypeRule {
    std::string_view name;
    ToneSet tones;     // what may sound
    ToneSet required;  // what must sound, the root included
};

std::span<const ChordTypeRule> ChordTypeRules();
const ChordTypeRule* FindChordTypeRule(std::string_view name);

// The tones the marks of `chord` sound, relative to its `Root`.
ToneSet SoundingTones(const TDAXChord& chord);

// What keeps a chord from sounding its type: an unknown type, a tone outside it, a missing root
// or defining tone, fewer than three strings.
std::vector<std::string> ToneProblems(const TDAXChord& chord);

// What keeps a hand from fingering a shape (fret and finger strings as stored, string 6 first).
// For a nut chord the strings at column 0 are open and take no finger.
std::vector<std::string> FingeringProblems(std::string_view frets, std::string_view fingers,
                                           bool nut);

// Both for a chord record; the fingering only when the record carries a "Finger" key.
std::vector<std::string> VoicingProblems(std::string_view record);

}  // namespace kelwise
