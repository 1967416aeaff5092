/*
 * Checks chord spelling through the public functions. It covers full tables of every root of
 * common types in both spellings, spot checks in Italian, French and German, the degree chosen for
 * ambiguous intervals, and the case where a degree cannot reach a pitch. Spelled joins the names
 * of a chord's tones, so each case compares one line of text.
 */
#include "music/chord_spelling.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "base/text_util.h"

namespace kelwise {
namespace {

// The tones of a chord of `type` on `root`, in the order of `semitones`, in one notation.
std::string Spelled(Notation notation, std::string_view type, int root, bool sharp,
                    std::initializer_list<int> semitones) {
    std::string text;
    for (int s : semitones) {
        if (!text.empty()) {
            text += ' ';
        }
        // Each tone goes through the combined overload, so root spelling, degree choice and
        // accidental all take part in every comparison.
        text += SpelledNoteName(notation, SpellChordTone(notation, type, root, sharp, s));
    }
    return text;
}

// Every root from C to B, spelled with flats and with sharps, as a music theorist writes them.
TEST(ChordSpelling, EveryRootOfTheCommonTypesInBothSpellings) {
    // Each row lists the twelve chords on roots 0..11, joined by " | ". Split and Trim recover one
    // expected chord per root.
    const struct {
        const char* type;
        std::initializer_list<int> semitones;
        // `sharp` changes only the root's spelling, so root 3 reads D# F## A# in the sharp row and
        // Eb G Bb in the flat row.
        bool sharp;
        const char* chords;  // roots 0..11, separated by " | "
    } cases[] = {
        {"maj",
         {0, 4, 7},
         false,
         "C E G | Db F Ab | D F# A | Eb G Bb | E G# B | F A C | Gb Bb Db | G B D | Ab C Eb | "
         "A C# E | Bb D F | B D# F#"},
        {"maj",
         {0, 4, 7},
         true,
         "C E G | C# E# G# | D F# A | D# F## A# | E G# B | F A C | F# A# C# | G B D | G# B# D# | "
         "A C# E | A# C## E# | B D# F#"},
        {"m",
         {0, 3, 7},
         false,
         "C Eb G | Db Fb Ab | D F A | Eb Gb Bb | E G B | F Ab C | Gb Bbb Db | G Bb D | Ab Cb Eb | "
         "A C E | Bb Db F | B D F#"},
        {"m",
         {0, 3, 7},
         true,
         "C Eb G | C# E G# | D F A | D# F# A# | E G B | F Ab C | F# A C# | G Bb D | G# B D# | "
         "A C E | A# C# E# | B D F#"},
        {"7",
         {0, 4, 7, 10},
         false,
         "C E G Bb | Db F Ab Cb | D F# A C | Eb G Bb Db | E G# B D | F A C Eb | Gb Bb Db Fb | "
         "G B D F | Ab C Eb Gb | A C# E G | Bb D F Ab | B D# F# A"},
        {"7",
         {0, 4, 7, 10},
         true,
         "C E G Bb | C# E# G# B | D F# A C | D# F## A# C# | E G# B D | F A C Eb | F# A# C# E | "
         "G B D F | G# B# D# F# | A C# E G | A# C## E# G# | B D# F# A"},
        {"aug",
         {0, 4, 8},
         false,
         "C E G# | Db F A | D F# A# | Eb G B | E G# B# | F A C# | Gb Bb D | G B D# | Ab C E | "
         "A C# E# | Bb D F# | B D# F##"},
        {"aug",
         {0, 4, 8},
         true,
         "C E G# | C# E# G## | D F# A# | D# F## A## | E G# B# | F A C# | F# A# C## | G B D# | "
         "G# B# D## | A C# E# | A# C## E## | B D# F##"},
        {"dim7",
         {0, 3, 6, 9},
         false,
         "C Eb Gb Bbb | Db Fb Abb Cbb | D F Ab Cb | Eb Gb Bbb Dbb | E G Bb Db | F Ab Cb Ebb | "
         "Gb Bbb Dbb Fbb | G Bb Db Fb | Ab Cb Ebb Gbb | A C Eb Gb | Bb Db Fb Abb | B D F Ab"},
        {"dim7",
         {0, 3, 6, 9},
         true,
         "C Eb Gb Bbb | C# E G Bb | D F Ab Cb | D# F# A C | E G Bb Db | F Ab Cb Ebb | "
         "F# A C Eb | G Bb Db Fb | G# B D F | A C Eb Gb | A# C# E G | B D F Ab"},
        {"7#9",
         {0, 4, 7, 10, 3},
         false,
         "C E G Bb D# | Db F Ab Cb E | D F# A C E# | Eb G Bb Db F# | E G# B D F## | "
         "F A C Eb G# | Gb Bb Db Fb A | G B D F A# | Ab C Eb Gb B | A C# E G B# | Bb D F Ab C# | "
         "B D# F# A C##"},
        {"7#9",
         {0, 4, 7, 10, 3},
         true,
         "C E G Bb D# | C# E# G# B D## | D F# A C E# | D# F## A# C# E## | E G# B D F## | "
         "F A C Eb G# | F# A# C# E G## | G B D F A# | G# B# D# F# A## | A C# E G B# | "
         "A# C## E# G# B## | B D# F# A C##"},
        {"7#5",
         {0, 4, 8, 10},
         false,
         "C E G# Bb | Db F A Cb | D F# A# C | Eb G B Db | E G# B# D | F A C# Eb | Gb Bb D Fb | "
         "G B D# F | Ab C E Gb | A C# E# G | Bb D F# Ab | B D# F## A"},
        {"7#5",
         {0, 4, 8, 10},
         true,
         "C E G# Bb | C# E# G## B | D F# A# C | D# F## A## C# | E G# B# D | F A C# Eb | "
         "F# A# C## E | G B D# F | G# B# D## F# | A C# E# G | A# C## E## G# | B D# F## A"},
        {"9#5",
         {0, 4, 8, 10, 2},
         false,
         "C E G# Bb D | Db F A Cb Eb | D F# A# C E | Eb G B Db F | E G# B# D F# | F A C# Eb G | "
         "Gb Bb D Fb Ab | G B D# F A | Ab C E Gb Bb | A C# E# G B | Bb D F# Ab C | "
         "B D# F## A C#"},
        {"9#5",
         {0, 4, 8, 10, 2},
         true,
         "C E G# Bb D | C# E# G## B D# | D F# A# C E | D# F## A## C# E# | E G# B# D F# | "
         "F A C# Eb G | F# A# C## E G# | G B D# F A | G# B# D## F# A# | A C# E# G B | "
         "A# C## E## G# B# | B D# F## A C#"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> expected = Split(c.chords, '|');
        // Stops at a row that does not hold exactly twelve chords, instead of indexing past its
        // end.
        ASSERT_EQ(expected.size(), 12u) << c.type;
        for (int root = 0; root < 12; ++root) {
            // Example: "maj" on root 3 with sharps gives root D#, then 4 semitones as a third
            // (F##) and 7 as a fifth (A#).
            EXPECT_EQ(Spelled(Notation::English, c.type, root, c.sharp, c.semitones),
                      Trim(expected[static_cast<std::size_t>(root)]))
                << c.type << " on " << root << (c.sharp ? " sharp" : " flat");
        }
    }
}

// Covers other notations' names and the German B: pitch class 10 is spelled on the letter B even
// when the chord uses sharps, and the letter B with any other accidental is written with "H".
TEST(ChordSpelling, OtherNotationsUseTheirNamesAndGermanB) {
    const struct {
        Notation notation;
        const char* type;
        int root;
        bool sharp;
        std::initializer_list<int> semitones;
        const char* expected;
    } cases[] = {
        {Notation::Italian, "maj", 9, false, {0, 4, 7}, "La Do# Mi"},
        {Notation::Italian, "dim7", 0, false, {0, 3, 6, 9}, "Do Mib Solb Sibb"},
        {Notation::French, "7", 0, true, {0, 4, 7, 10}, "Ut Mi Sol Sib"},
        {Notation::French, "m", 1, true, {0, 3, 7}, "Ut# Mi Sol#"},
        {Notation::German, "7", 10, false, {0, 4, 7, 10}, "B D F Ab"},
        {Notation::German, "7", 11, false, {0, 4, 7, 10}, "H D# F# A"},
        {Notation::German, "m", 7, false, {0, 3, 7}, "G B D"},
        {Notation::German, "dim7", 0, false, {0, 3, 6, 9}, "C Eb Gb Hbb"},
        {Notation::German, "aug", 4, false, {0, 4, 8}, "E G# H#"},
        // German names pitch class 10 "B" even in a chord spelled with sharps, so its tones
        // are counted from B flat there and from A sharp elsewhere.
        {Notation::German, "7#9", 10, true, {0, 4, 7, 10, 3}, "B D F Ab C#"},
        {Notation::English, "7#9", 10, true, {0, 4, 7, 10, 3}, "A# C## E# G# B##"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Spelled(c.notation, c.type, c.root, c.sharp, c.semitones), c.expected)
            << c.type << " on " << c.root;
    }
}

// Some cases sit at the edges. "maj7" with -1 wraps to pitch class 11, a seventh. "m+7" with 11
// takes the default branch. The empty type with 0 semitones is the root.
TEST(ChordSpelling, TheTypeDecidesTheDegreeOfAmbiguousTones) {
    const struct {
        const char* type;
        int semitones;
        int degree;
    } cases[] = {
        {"m7", 3, 3},      {"7#9", 3, 9},  {"#9#5", 3, 9},   {"dim7", 9, 7}, {"6", 9, 6},
        {"m6/9", 9, 6},    {"13", 9, 13},  {"maj13", 9, 13}, {"aug", 8, 5},  {"+7", 8, 5},
        {"9#5", 8, 5},     {"m", 8, 6},    {"m+7", 11, 7},   {"7b5", 6, 5},  {"maj7#11", 6, 11},
        {"sus4", 5, 4},    {"m11", 5, 11}, {"7b9", 1, 9},    {"add9", 2, 9}, {"maj7", -1, 7},
        {"unknown", 8, 5}, {"", 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChordToneDegree(c.type, c.semitones), c.degree) << c.type << " " << c.semitones;
    }
}

TEST(ChordSpelling, ADegreeThatCannotReachThePitchFallsBackToThePlainSpelling) {
    // The third of D# is F double sharp; a "fifth" a semitone above C or C# cannot be written on
    // G and keeps the plain spelling of the chord's sharp-or-flat choice, as does degree 0.
    EXPECT_EQ(SpellChordTone(Spelling{1, 1}, 4, 3), (Spelling{3, 2}));
    // C plus 1 semitone as degree 5 would need G with accidental 6, so the result is the plain
    // flat spelling Db {1, -1}.
    EXPECT_EQ(SpellChordTone(Spelling{0, 0}, 1, 5), (Spelling{1, -1}));
    // Because root C# has a sharp, the plain spelling of pitch class 2 is taken with sharps,
    // giving D {1, 0}.
    EXPECT_EQ(SpellChordTone(Spelling{0, 1}, 1, 5), (Spelling{1, 0}));
    // Degree 0 is below 1, so 4 semitones above C spell plainly as E.
    EXPECT_EQ(SpellChordTone(Spelling{0, 0}, 4, 0), (Spelling{2, 0}));
    // B double flat is 11 - 2 = 9, and C flat wraps from -1 to 11.
    EXPECT_EQ(PitchClassOf(Spelling{6, -2}), 9);
    EXPECT_EQ(PitchClassOf(Spelling{0, -1}), 11);
}

}  // namespace
}  // namespace kelwise
