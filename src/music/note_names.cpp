/*
 * Looks up note, degree and interval names in one table of six rows, indexed by pitch class and
 * spelling. It also builds spelled names, Roman numerals and captions from that table. The first
 * four rows follow the Notation values, so a notation converts to its row by a cast; rows 4 and 5
 * hold the degrees and the intervals. Pitches and degrees are folded before each lookup, so
 * negative or octave-shifted input still lands in the table.
 */
#include "music/note_names.h"

#include <array>

#include "base/numbers.h"
#include "music/pitch.h"

namespace kelwise {

namespace {

using NameRow = std::array<const char*, 12>;

// [row][spelling: 0 flat, 1 sharp]
constexpr std::array<std::array<NameRow, 2>, 6> kNoteNameTable = {{
    {{{"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"},
      {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"}}},
    {{{"Do", "Reb", "Re", "Mib", "Mi", "Fa", "Solb", "Sol", "Lab", "La", "Sib", "Si"},
      {"Do", "Do#", "Re", "Re#", "Mi", "Fa", "Fa#", "Sol", "Sol#", "La", "La#", "Si"}}},
    {{{"Ut", "Reb", "Re", "Mib", "Mi", "Fa", "Solb", "Sol", "Lab", "La", "Sib", "Si"},
      {"Ut", "Ut#", "Re", "Re#", "Mi", "Fa", "Fa#", "Sol", "Sol#", "La", "La#", "Si"}}},
    {{{"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "B", "H"},
      {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "B", "H"}}},
    {{{"I", "bII", "II", "bIII", "III", "IV", "bV", "V", "bVI", "VI", "bVII", "VII"},
      {"I", "I#", "II", "II#", "III", "IV", "IV#", "V", "V#", "VI", "VI#", "VII"}}},
    {{{"R", "m2", "M2", "m3", "M3", "P4", "b5", "P5", "m6", "M6", "m7", "M7"},
      {"R", "m2", "M2", "m3", "M3", "P4", "b5", "P5", "m6", "M6", "m7", "M7"}}},
}};

// Indexed by the semitones above the root, folded to 0..11.
constexpr std::array<const char*, 12> kChordToneCaption = {
    "ROOT", "m9", "M9", "m3/+9", "M3", "11/sus4", "-5/+11", "P5", "+5/m6", "M6/13", "m7", "M7"};

// NotationFromListPosition indexes this array and ListPositionOfNotation searches it, so the two
// conversions always agree.
constexpr std::array<Notation, 4> kListOrder = {Notation::English, Notation::French,
                                                Notation::German, Notation::Italian};

}  // namespace

// Positions outside 0..3 fall back to English.
Notation NotationFromListPosition(int position) {
    return (position >= 0 && position < 4) ? At(kListOrder, position) : Notation::English;
}

// All four Notation values are in the list, so the fallback 0 is reached only for other values.
int ListPositionOfNotation(Notation notation) {
    for (int i = 0; i < 4; ++i) {
        if (At(kListOrder, i) == notation) {
            return i;
        }
    }
    return 0;
}

// A row outside 0..5 falls back to row 0, English; pitch -1 folds to pitch class 11 and reads "B".
std::string_view NoteNameIn(int row, int pitch, bool sharp) {
    if (row < 0 || row > 5) {
        row = 0;
    }
    return At(At(kNoteNameTable, row)[sharp ? 1 : 0], PitchClass(pitch));
}

std::string_view NoteName(Notation notation, int pitch, bool sharp) {
    return NoteNameIn(static_cast<int>(notation), pitch, sharp);
}

// Only a final "#", "b" or "x" is raised, so "Sib" becomes "Si<sup>b</sup>", while a natural such
// as "F" is returned unchanged.
std::string NoteNameHtml(Notation notation, int pitch, bool sharp) {
    std::string name(NoteName(notation, pitch, sharp));
    if (!name.empty()) {
        const char last = name.back();
        if (last == '#' || last == 'b' || last == 'x') {
            name.pop_back();
            name += "<sup>";
            name += last;
            name += "</sup>";
        }
    }
    return name;
}

// This reads the flat column; natural pitch classes are spelled the same in both columns, so
// German degree 6 gives "H".
std::string_view NaturalName(Notation notation, int degree) {
    return NoteName(notation, NaturalPitchClass(degree), false);
}

std::string_view AccidentalSuffix(int accidental) {
    switch (accidental) {
        case -2:
            return "bb";
        case -1:
            return "b";
        case 1:
            return "#";
        case 2:
            return "##";
        default:
            return "";
    }
}

// Unlike NoteName, German degree 6 with -1 gives "Hb", not "B".
std::string NaturalNameWithAccidental(Notation notation, int degree, int accidental) {
    return std::string(NaturalName(notation, degree)) + std::string(AccidentalSuffix(accidental));
}

Spelling SpellPitch(int pitch, bool sharp) {
    // Degree of each pitch class spelled with sharps; the flat spelling of a black key is the
    // natural above with -1.
    static constexpr std::array<int, 12> kSharpDegree = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
    static constexpr std::array<bool, 12> kBlack = {false, true,  false, true,  false, false,
                                                    true,  false, true,  false, true,  false};
    // Only the pitch class is spelled and the octave is dropped: pitch class 10 gives {5, +1} with
    // sharp and {6, -1} without, that is A# or Bb.
    const int pc = PitchClass(pitch);
    if (!At(kBlack, pc)) {
        return {At(kSharpDegree, pc), 0};
    }
    return sharp ? Spelling{At(kSharpDegree, pc), 1} : Spelling{At(kSharpDegree, pc) + 1, -1};
}

// n is 1-based, so 4 reads entry 3, "IV".
std::string RomanNumeral(int n, bool lower) {
    static constexpr std::array<const char*, 7> kUpper = {"I", "II", "III", "IV", "V", "VI", "VII"};
    static constexpr std::array<const char*, 7> kLower = {"i", "ii", "iii", "iv", "v", "vi", "vii"};
    if (n < 1 || n > 7) {
        return {};
    }
    return lower ? At(kLower, n - 1) : At(kUpper, n - 1);
}

std::string_view ChordToneCaption(int semitones) {
    return At(kChordToneCaption, PitchClass(semitones));
}

std::string_view WidestNoteSample(Notation notation) {
    return (notation == Notation::Italian || notation == Notation::French) ? "Sol#" : "E#";
}

bool BoldNoteLabels(Notation notation) {
    return notation == Notation::English || notation == Notation::German;
}

}  // namespace kelwise
