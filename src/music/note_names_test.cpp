/*
 * Checks table lookups in each notation, the HTML raising of accidentals, pitch spelling,
 * numerals, captions, the setup list order and tuning normalisation.
 */
#include "music/note_names.h"

#include <gtest/gtest.h>

#include "music/tuning.h"

namespace kelwise {
namespace {

// German pitch 70 reads "B" in both spellings, because both columns hold "B".
TEST(NoteNames, TableEntriesAcrossNotations) {
    const struct {
        Notation notation;
        int pitch;
        bool sharp;
        const char* name;
    } cases[] = {
        {Notation::German, 70, false, "B"},   {Notation::German, 70, true, "B"},
        {Notation::German, 71, true, "H"},    {Notation::French, 61, false, "Reb"},
        {Notation::French, 61, true, "Ut#"},  {Notation::Italian, 60, true, "Do"},
        {Notation::English, 66, false, "Gb"}, {Notation::English, 66, true, "F#"},
        {Notation::English, -1, false, "B"},  // negative pitches fold to a pitch class
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NoteName(c.notation, c.pitch, c.sharp), c.name) << c.pitch;
    }
    // The degree row spells pitch class 6 with a sharp as "IV#", while the interval row gives "b5"
    // for either spelling.
    EXPECT_EQ(NoteNameIn(kDegreeRow, 6, true), "IV#");
    EXPECT_EQ(NoteNameIn(kIntervalRow, 6, true), "b5");
}

TEST(NoteNames, HtmlRaisesOnlyTheAccidental) {
    EXPECT_EQ(NoteNameHtml(Notation::English, 5, false), "F");
    EXPECT_EQ(NoteNameHtml(Notation::Italian, 10, false), "Si<sup>b</sup>");
    EXPECT_EQ(NoteNameHtml(Notation::Italian, 8, true), "Sol<sup>#</sup>");
}

TEST(NoteNames, SpellPitchUsesTheNaturalBelowOrAbove) {
    EXPECT_EQ(SpellPitch(1, true), (Spelling{0, 1}));
    EXPECT_EQ(SpellPitch(1, false), (Spelling{1, -1}));
    EXPECT_EQ(SpellPitch(10, true), (Spelling{5, 1}));
    EXPECT_EQ(SpellPitch(10, false), (Spelling{6, -1}));
    // 71 folds to pitch class 11, a white key, so it is natural B and no octave is kept.
    EXPECT_EQ(SpellPitch(71, false), (Spelling{6, 0}));
}

TEST(NoteNames, RomanNumeralsAndCaptions) {
    EXPECT_EQ(RomanNumeral(4, false), "IV");
    EXPECT_EQ(RomanNumeral(7, true), "vii");
    EXPECT_EQ(RomanNumeral(0, false), "");
    EXPECT_EQ(RomanNumeral(8, false), "");
    EXPECT_EQ(ChordToneCaption(0), "ROOT");
    EXPECT_EQ(ChordToneCaption(3), "m3/+9");
    // -1 folds to pitch class 11, so the caption is "M7".
    EXPECT_EQ(ChordToneCaption(-1), "M7");
}

TEST(NoteNames, SetupListOrderMapsToNotations) {
    EXPECT_EQ(NotationFromListPosition(0), Notation::English);
    EXPECT_EQ(NotationFromListPosition(1), Notation::French);
    EXPECT_EQ(NotationFromListPosition(2), Notation::German);
    EXPECT_EQ(NotationFromListPosition(3), Notation::Italian);
    // Position 9 lies outside the list and falls back to English.
    EXPECT_EQ(NotationFromListPosition(9), Notation::English);
    EXPECT_EQ(ListPositionOfNotation(Notation::Italian), 3);
    EXPECT_EQ(WidestNoteSample(Notation::French), "Sol#");
    EXPECT_EQ(WidestNoteSample(Notation::German), "E#");
    EXPECT_FALSE(BoldNoteLabels(Notation::Italian));
    EXPECT_TRUE(BoldNoteLabels(Notation::German));
}

TEST(Tuning, NormalisationClampsAndRaises) {
    EXPECT_EQ(NormaliseTuning("(-27;@"), "(-27;@");
    // Inputs of any length other than six, the empty one included, give the standard tuning.
    EXPECT_EQ(NormaliseTuning("abc"), "(-27;@");
    EXPECT_EQ(NormaliseTuning(""), "(-27;@");
    // 10 is raised to 33, 100 lowered to 72, and a string below the one before it is raised.
    const std::string raw = {10, 45, 40, 55, 100, 64};
    const std::string expected = {33, 45, 45, 55, 72, 72};
    // The last string, 64, ends at 72, because the string before it was first lowered to 72.
    EXPECT_EQ(NormaliseTuning(raw), expected);
    // String 6 reads the first character and string 1 reads the last.
    EXPECT_EQ(TuningPitch(kStandardTuning, 6), 40);
    EXPECT_EQ(TuningPitch(kStandardTuning, 1), 64);
}

}  // namespace
}  // namespace kelwise
