#pragma once
// Note, degree and interval names in the four notations.

#include <cstdint>
#include <string>
#include <string_view>

namespace kelwise {

// The row numbers of the name table: the four notations, then degrees and intervals.
enum class Notation : std::uint8_t { English = 0, Italian = 1, French = 2, German = 3 };
inline constexpr int kDegreeRow = 4;
inline constexpr int kIntervalRow = 5;

// Setup lists the notations as English, French, German, Italian.
Notation NotationFromListPosition(int position);
int ListPositionOfNotation(Notation notation);

// Name table entry for row 0..5, spelling and pitch class of `pitch`.
std::string_view NoteNameIn(int row, int pitch, bool sharp);
std::string_view NoteName(Notation notation, int pitch, bool sharp);
// NoteName with a trailing "#", "b" or "x" raised between "<sup>" and "</sup>".
std::string NoteNameHtml(Notation notation, int pitch, bool sharp);

std::string_view NaturalName(Notation notation, int degree);
// "b", "#", "bb", "##" for -1, +1, -2, +2; empty otherwise.
std::string_view AccidentalSuffix(int accidental);
std::string NaturalNameWithAccidental(Notation notation, int degree, int accidental);

struct Spelling {
    int degree = 0;      // 0..6, C..B
    int accidental = 0;  // -2..+2
    bool operator==(const Spelling&) const = default;
};
Spelling SpellPitch(int pitch, bool sharp);

// "I".."VII" for 1..7 (lower-cased on request), empty for anything else.
std::string RomanNumeral(int n, bool lower);

// The caption under a string of the big chord diagram, by semitones above the chord root.
std::string_view ChordToneCaption(int semitones);

// The widest note label the fretboard must fit, and whether note labels are bold.
std::string_view WidestNoteSample(Notation notation);
bool BoldNoteLabels(Notation notation);

}  // namespace kelwise
