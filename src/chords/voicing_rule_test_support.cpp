/*
 * Checks chord voicings against a fixed table of chord types and against what one hand can finger.
 * Each type's formula is a ToneSet bitmask relative to the root. SoundingTones builds the same
 * kind of mask from a chord's marks, and ToneProblems compares the two bit by bit.
 * FingeringProblems works only on the fret and finger strings: it pairs each finger with the
 * strings it holds, then checks barres, finger order and span. VoicingProblems parses a record and
 * joins both lists, tone problems first; an empty list means the voicing passes.
 */
#include "chords/voicing_rule_test_support.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>

#include "music/pitch.h"
#include "storage/params.h"

namespace kelwise {

namespace {

// Sets bit s for each semitone, so Tones({0, 4, 7}) is 1 + 16 + 128 = 145. Values must stay below
// the bit width of unsigned, and a repeated semitone sets the same bit again.
constexpr ToneSet Tones(std::initializer_list<int> semitones) {
    ToneSet set = 0;
    for (int s : semitones) {
        set |= 1u << s;
    }
    return set;
}

// The formula table of the course's theory page; where it marks the 3rd optional for a type that
// would then be ambiguous (9b5, 9#5, 7b9b5), the 3rd is required.
// clang-format off
constexpr std::array kRules = {
    ChordTypeRule{"maj",    Tones({0, 4, 7}),           Tones({0, 4})},
    ChordTypeRule{"maj7",   Tones({0, 4, 7, 11}),       Tones({0, 4, 11})},
    ChordTypeRule{"maj7b5", Tones({0, 4, 6, 11}),       Tones({0, 4, 6, 11})},
    ChordTypeRule{"maj7#5", Tones({0, 4, 8, 11}),       Tones({0, 4, 8, 11})},
    ChordTypeRule{"maj/b9", Tones({0, 1, 4, 7}),        Tones({0, 1, 4})},
    ChordTypeRule{"add9",   Tones({0, 2, 4, 7}),        Tones({0, 2, 4})},
    ChordTypeRule{"6",      Tones({0, 4, 7, 9}),        Tones({0, 4, 9})},
    ChordTypeRule{"6/9",    Tones({0, 2, 4, 7, 9}),     Tones({0, 2, 4, 9})},
    ChordTypeRule{"maj9",   Tones({0, 2, 4, 7, 11}),    Tones({0, 2, 4, 11})},
    ChordTypeRule{"maj13",  Tones({0, 2, 4, 7, 9, 11}), Tones({0, 4, 9, 11})},
    ChordTypeRule{"7",      Tones({0, 4, 7, 10}),       Tones({0, 4, 10})},
    ChordTypeRule{"7b9",    Tones({0, 1, 4, 7, 10}),    Tones({0, 1, 4, 10})},
    ChordTypeRule{"7#9",    Tones({0, 3, 4, 7, 10}),    Tones({0, 3, 4, 10})},
    ChordTypeRule{"7b5",    Tones({0, 4, 6, 10}),       Tones({0, 4, 6, 10})},
    ChordTypeRule{"7#5",    Tones({0, 4, 8, 10}),       Tones({0, 4, 8, 10})},
    ChordTypeRule{"7sus4",  Tones({0, 5, 7, 10}),       Tones({0, 5, 10})},
    ChordTypeRule{"9",      Tones({0, 2, 4, 7, 10}),    Tones({0, 2, 4, 10})},
    ChordTypeRule{"9b5",    Tones({0, 2, 4, 6, 10}),    Tones({0, 2, 4, 6, 10})},
    ChordTypeRule{"9#5",    Tones({0, 2, 4, 8, 10}),    Tones({0, 2, 4, 8, 10})},
    ChordTypeRule{"11",     Tones({0, 2, 4, 5, 7, 10}), Tones({0, 5, 10})},
    ChordTypeRule{"13",     Tones({0, 2, 4, 7, 9, 10}), Tones({0, 4, 9, 10})},
    ChordTypeRule{"m",      Tones({0, 3, 7}),           Tones({0, 3})},
    ChordTypeRule{"m/9",    Tones({0, 2, 3, 7}),        Tones({0, 2, 3})},
    ChordTypeRule{"m6",     Tones({0, 3, 7, 9}),        Tones({0, 3, 9})},
    ChordTypeRule{"m6/9",   Tones({0, 2, 3, 7, 9}),     Tones({0, 2, 3, 9})},
    ChordTypeRule{"m7",     Tones({0, 3, 7, 10}),       Tones({0, 3, 10})},
    ChordTypeRule{"m7b5",   Tones({0, 3, 6, 10}),       Tones({0, 3, 6, 10})},
    ChordTypeRule{"m9",     Tones({0, 2, 3, 7, 10}),    Tones({0, 2, 3, 10})},
    ChordTypeRule{"m11",    Tones({0, 2, 3, 5, 7, 10}), Tones({0, 3, 5, 10})},
    ChordTypeRule{"m+7",    Tones({0, 3, 7, 11}),       Tones({0, 3, 11})},
    ChordTypeRule{"dim",    Tones({0, 3, 6}),           Tones({0, 3, 6})},
    ChordTypeRule{"dim7",   Tones({0, 3, 6, 9}),        Tones({0, 3, 6, 9})},
    ChordTypeRule{"aug",    Tones({0, 4, 8}),           Tones({0, 4, 8})},
    ChordTypeRule{"sus4",   Tones({0, 5, 7}),           Tones({0, 5})},
    ChordTypeRule{"5",      Tones({0, 7}),              Tones({0, 7})},
    ChordTypeRule{"b5",     Tones({0, 4, 6}),           Tones({0, 4, 6})},
    ChordTypeRule{"7b9b5",  Tones({0, 1, 4, 6, 10}),    Tones({0, 1, 4, 6, 10})},
};
// clang-format on

constexpr int kMinimumStrings = 3;
// Finger 1 is the only finger allowed other fingers inside its barre, and the one whose barre on
// the lowest column permits one extra column of span.
constexpr int kIndex = 1;
// Largest span in fret columns, counted inclusively: columns 1 through 4 span 4.
constexpr int kNormalSpan = 4;

// Fret characters '0' to '4' are columns of the shape; any other character, such as '-', marks an
// unplayed string.
bool IsColumn(char c) {
    return c >= '0' && c <= '4';
}

// Finger characters run from '1', the index, to '4'; '-' means no finger.
bool IsFinger(char c) {
    return c >= '1' && c <= '4';
}

// Strings are stored string 6 first, so position 0 reads "string 6" and position 5 reads "string
// 1".
std::string StringName(std::size_t position) {
    return "string " + std::to_string(6 - position);
}

}  // namespace

std::span<const ChordTypeRule> ChordTypeRules() {
    return kRules;
}

// Linear search by exact, case-sensitive name. It returns a pointer into the static table, which
// stays valid for the whole run, or nullptr for an unknown name.
const ChordTypeRule* FindChordTypeRule(std::string_view name) {
    for (const ChordTypeRule& rule : kRules) {
        if (rule.name == name) {
            return &rule;
        }
    }
    return nullptr;
}

// Walks strings 1 to 6, and a negative column from ColumnOf leaves that string silent. A sounding
// string adds its column to the open-string pitch and subtracts the root, and PitchClass of the
// result picks the bit, so pitch classes repeated across strings share one bit.
ToneSet SoundingTones(const TDAXChord& chord) {
    ToneSet set = 0;
    for (int s = 1; s <= 6; ++s) {
        if (const int c = chord.ColumnOf(s); c >= 0) {
            set |= 1u << PitchClass(OpenPitch(s) + c - chord.Root);
        }
    }
    return set;
}

// An unknown type name returns only that one problem, because there is no formula to compare
// against.
std::vector<std::string> ToneProblems(const TDAXChord& chord) {
    const ChordTypeRule* rule = FindChordTypeRule(chord.Name);
    if (rule == nullptr) {
        return {"unknown type \"" + chord.Name + "\""};
    }
    std::vector<std::string> problems;
    const ToneSet sounding = SoundingTones(chord);
    // Scans pitch classes 0 to 11 in order, so problems come out by ascending semitone. For one
    // bit, a sounding tone outside the formula and a missing required tone are exclusive cases.
    // For example, a maj chord sounding 0, 4 and 10 reports "sounds 10 semitones above the root"
    // and nothing for the missing 5th, which maj does not require.
    for (int i = 0; i < 12; ++i) {
        const ToneSet bit = 1u << i;
        if ((sounding & bit) != 0 && (rule->tones & bit) == 0) {
            problems.push_back("sounds " + std::to_string(i) + " semitones above the root");
        } else if ((sounding & bit) == 0 && (rule->required & bit) != 0) {
            problems.push_back(i == 0 ? std::string("lacks the root")
                                      : "lacks the tone " + std::to_string(i) +
                                            " semitones above the root");
        }
    }
    // The string count is checked after the tones, so this problem, when present, is the last
    // entry.
    if (chord.PlayedCount() < kMinimumStrings) {
        problems.push_back("sounds fewer than three strings");
    }
    return problems;
}

std::vector<std::string> FingeringProblems(std::string_view frets, std::string_view fingers,
                                           bool nut) {
    // Any length other than six ends the check at once, before the strings are indexed.
    if (frets.size() != 6 || fingers.size() != 6) {
        return {"fret or finger string is not six characters"};
    }
    std::vector<std::string> problems;
    // Fretted strings grouped by finger number. The map iterates fingers in ascending order, which
    // the order check below relies on, and each vector holds positions in ascending order.
    std::map<int, std::vector<std::size_t>> stringsOfFinger;  // finger -> positions 0..5
    for (std::size_t p = 0; p < 6; ++p) {
        const bool played = IsColumn(frets[p]);
        const bool open = nut && frets[p] == '0';
        const bool fingered = IsFinger(fingers[p]);
        // The branches are exclusive and tested in this order: a finger on an unplayed string, a
        // finger on an open nut string, a fretted string with no finger. Only a correctly fingered
        // fretted string reaches the grouping. Without the nut, column 0 is a fretted column and
        // needs a finger.
        if (!played && fingers[p] != '-') {
            problems.push_back("finger on the unplayed " + StringName(p));
        } else if (open && fingered) {
            problems.push_back("finger on the open " + StringName(p));
        } else if (played && !open && !fingered) {
            problems.push_back(StringName(p) + " has no finger");
        } else if (played && !open) {
            stringsOfFinger[fingers[p] - '0'].push_back(p);
        }
    }

    std::map<int, int> columnOfFinger;
    // Both bounds start outside the column range. A shape with no fretted strings therefore ends
    // with a span of -5 and raises no span problem.
    int lowest = 5, highest = -1;
    for (const auto& [finger, positions] : stringsOfFinger) {
        // A finger's column comes from its lowest-positioned string. Each other string of that
        // finger on a different column adds its own "on two frets" problem.
        const int column = frets[positions.front()] - '0';
        const std::string who = "finger " + std::to_string(finger);
        for (std::size_t p : positions) {
            lowest = std::min(lowest, frets[p] - '0');
            highest = std::max(highest, frets[p] - '0');
            if (frets[p] - '0' != column) {
                problems.push_back(who + " on two frets");
            }
        }
        // A barre presses every string between its outer strings; only the index leaves room
        // for other fingers on strings inside it.
        for (std::size_t p = positions.front(); p <= positions.back(); ++p) {
            // Every string from the finger's first position to its last must be played, at or
            // above the finger's column, and not open at the nut. For example, frets "133211" with
            // the index on positions 0 and 5 at column 1 pass, while an open nut string inside the
            // barre fails.
            const bool pressable =
                IsColumn(frets[p]) && frets[p] - '0' >= column && !(nut && frets[p] == '0');
            if (!pressable) {
                problems.push_back(who + " barres across " + StringName(p));
            } else if (finger != kIndex && fingers[p] - '0' != finger) {
                problems.push_back(who + " barres over another finger on " + StringName(p));
            }
        }
        columnOfFinger[finger] = column;
    }

    int lastColumn = -1;
    // Fingers arrive in ascending number, and lastColumn is the highest column of any lower
    // finger. Equal columns pass, but finger 2 on column 2 after finger 1 on column 3 is flagged.
    for (const auto& [finger, column] : columnOfFinger) {
        if (column < lastColumn) {
            problems.push_back("finger " + std::to_string(finger) + " below a lower finger");
        }
        lastColumn = std::max(lastColumn, column);
    }

    // Inclusive column count over fretted strings only; open nut strings do not widen it.
    const int span = highest - lowest + 1;
    const auto index = stringsOfFinger.find(kIndex);
    // A span of five columns passes only when the index holds more than one string and sits on the
    // lowest column. Short-circuiting keeps operator[] from running when there is no index.
    const bool indexBarreAtLowEnd = index != stringsOfFinger.end() && index->second.size() > 1 &&
                                    columnOfFinger[kIndex] == lowest;
    // Columns run from 0 to 4, so the span is at most 5. For example, columns 0 to 4 pass only
    // with an index barre on column 0.
    if (span > kNormalSpan + 1 || (span == kNormalSpan + 1 && !indexBarreAtLowEnd)) {
        problems.push_back("spans " + std::to_string(span) + " frets");
    }
    return problems;
}

// The record is parsed as a chord for the tone check. The fingering check instead reads the raw
// "Chord" fret string and the "Finger" string from the same record, together with the chord's Nut
// flag.
std::vector<std::string> VoicingProblems(std::string_view record) {
    TDAXChord chord;
    chord.FromText(record);
    std::vector<std::string> problems = ToneProblems(chord);
    if (const std::string fingers = GetParam(record, "Finger", ""); !fingers.empty()) {
        for (std::string& p :
             FingeringProblems(GetParam(record, "Chord", ""), fingers, chord.Nut)) {
            problems.push_back(std::move(p));
        }
    }
    return problems;
}

}  // namespace kelwise
