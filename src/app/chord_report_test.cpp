/*
 * These tests run ChordReport on sample records and check that fixed lines appear in its text.
 * Each expected line is searched for separately, so their order and any other report lines are not
 * checked. The cases cover names in the four notations, the fret, finger and note lines, each
 * string's caption, and how sharps or flats follow the chord's spelling.
 */
#include "app/chord_report.h"

#include <gtest/gtest.h>

namespace kelwise {
namespace {

// Frets count from the record's Fret: with Fret=19, digit 0 is fret 19, so the fifth string's 1 is
// fret 20, and 45 (open A2) + 20 gives F4 (65).
TEST(ChordReport, NamesNotesAndCaptionsOfASharpChordHighUpTheNeck) {
    const std::string report = ChordReport(
        "Name=7#9;Chord=-1012-;Finger=-2134-;Root=10;Family=106;In100=1;Fret=19;Sharp=1;");
    const char* expected[] = {
        "English F7#9;",
        "Italian Fa7#9;",
        "French Fa7#9;",
        "German F7#9;",
        "Frets:    -1012- (column 0 at fret 19)",
        "Fingers:  -2134-",
        "Notes:    F4 (65) A4 (69) Eb5 (75) G#5 (80)",
        "  6: not played",
        "  5: fret 20, F, ROOT, finger 2",
        "  4: fret 19, A, M3, finger 1",
        "  3: fret 20, Eb, m7, finger 3",
        "  2: fret 21, G#, m3/+9, finger 4",
        "  1: not played",
    };
    // Each line is looked up on its own, and a failure prints the whole report.
    for (const char* line : expected) {
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    }
}

// With Fret=4, digit 0 is fret 4, so 022100 begins on the sixth string at 40 + 4 = 44, G#2.
TEST(ChordReport, SpellsEveryToneFromTheRootsLetter) {
    // Sharps or flats follow the root: G# major's third is B#, in the octave of its B.
    const std::string sharp =
        ChordReport("Name=maj;Chord=022100;Finger=134211;Root=4;Fret=4;Sharp=1;");
    EXPECT_NE(sharp.find("Notes:    G#2 (44) D#3 (51) G#3 (56) B#3 (60) D#4 (63) G#4 (68)"),
              std::string::npos)
        << sharp;
    EXPECT_NE(sharp.find("  3: fret 5, B#, M3, finger 2"), std::string::npos) << sharp;
    // A major stored with the flat spelling, and C dim7 with its double flat.
    const std::string major = ChordReport("Name=maj;Chord=-02220;Finger=-12341;Root=9;Fret=0;");
    EXPECT_NE(major.find("Notes:    A2 (45) E3 (52) A3 (57) C#4 (61) E4 (64)"), std::string::npos)
        << major;
    const std::string dim7 = ChordReport("Name=dim7;Chord=-1202-;Finger=-2314-;Root=10;Fret=2;");
    EXPECT_NE(dim7.find("Notes:    C3 (48) Gb3 (54) Bbb3 (57) Eb4 (63)"), std::string::npos)
        << dim7;
}

// The same record names its root Bb without Sharp=1 and A# with it, while the German name is Bm7
// either way.
TEST(ChordReport, SpellsTheRootWithTheChordsSpelling) {
    const std::string flat = ChordReport("Name=m7;Chord=-0202-;Root=9;Fret=1;");
    EXPECT_NE(flat.find("English Bbm7;"), std::string::npos) << flat;
    const std::string sharp = ChordReport("Name=m7;Chord=-0202-;Root=9;Fret=1;Sharp=1;");
    EXPECT_NE(sharp.find("English A#m7;"), std::string::npos) << sharp;
    EXPECT_NE(sharp.find("German Bm7;"), std::string::npos) << sharp;
}

}  // namespace
}  // namespace kelwise
