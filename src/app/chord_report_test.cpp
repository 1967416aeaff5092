#include "app/chord_report.h"

#include <gtest/gtest.h>

namespace kelwise {
namespace {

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
        "Notes:    F4 (65) A4 (69) D#5 (75) G#5 (80)",
        "  6: not played",
        "  5: fret 20, F, ROOT, finger 2",
        "  4: fret 19, A, M3, finger 1",
        "  3: fret 20, D#, m7, finger 3",
        "  2: fret 21, G#, m3/+9, finger 4",
        "  1: not played",
    };
    for (const char* line : expected) {
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    }
}

TEST(ChordReport, SpellsTheRootWithTheChordsSpelling) {
    const std::string flat = ChordReport("Name=m7;Chord=-0202-;Root=9;Fret=1;");
    EXPECT_NE(flat.find("English Bbm7;"), std::string::npos) << flat;
    const std::string sharp = ChordReport("Name=m7;Chord=-0202-;Root=9;Fret=1;Sharp=1;");
    EXPECT_NE(sharp.find("English A#m7;"), std::string::npos) << sharp;
    EXPECT_NE(sharp.find("German Bm7;"), std::string::npos) << sharp;
}

}  // namespace
}  // namespace kelwise
