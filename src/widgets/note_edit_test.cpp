/*
 * Checks how notes are spelled and parsed, then drives a TNoteEdit through steps, limits, looping,
 * note strings and notations. The table tests call NoteEditText and ParseNoteString directly. The
 * fixture tests build an editor on a ManualScheduler and read its shown text back through Text().
 */
#include "widgets/note_edit.h"

#include <gtest/gtest.h>

#include "testing/manual_scheduler.h"
#include "testing/widget_events.h"

namespace kelwise {
namespace {

TEST(NoteEditText, NamesInEachNotation) {
    struct Case {
        Notation notation;
        int value;
        bool sharp;
        bool octave;
        const char* text;
    };
    // German names 71 "H" and the flat 70 "B", where English reads B and Bb; 24 reads C1, since 24
    // div 12 - 1 = 1.
    const Case cases[] = {
        // Scientific octaves: middle C is C4, the low E string E2.
        {Notation::English, 60, true, true, "C4"},   {Notation::English, 61, true, true, "C#4"},
        {Notation::English, 61, false, true, "Db4"}, {Notation::English, 59, false, true, "B3"},
        {Notation::English, 40, true, true, "E2"},   {Notation::English, 64, true, true, "E4"},
        {Notation::English, 24, true, true, "C1"},   {Notation::English, 70, false, false, "Bb"},
        {Notation::Italian, 67, true, true, "Sol4"}, {Notation::French, 60, true, true, "Ut4"},
        {Notation::German, 71, true, true, "H4"},    {Notation::German, 70, false, true, "B4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoteEditText(c.notation, c.value, c.sharp, c.octave), c.text) << c.value;
    }
}

TEST(NoteEditText, ParsesNoteStrings) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // "C" without a digit takes octave 1, 12 x 2 + 0 = 24, and "Cb" lies one below it at 23. "B#4"
    // is 11 + 1 + 60 = 72, above B4. A lowercase letter, "H", a two-digit octave or a missing
    // letter gives none.
    const Case cases[] = {
        {"Bb4", 70},
        {"C4", 60},
        {"E2", 40},
        {"C#2", 37},
        {"C", 24},
        {"Cb", 23},
        {" D3 ", 50},
        {"B#4", 72},
        {"C0", 12},
        {"E9", 124},
        {"c3", std::nullopt},
        {"H3", std::nullopt},
        {"C#10", std::nullopt},
        {"", std::nullopt},
        {"#3", std::nullopt},
        {"Cx3", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto note = ParseNoteString(c.text);
        // Comparing as optional<int> makes a failed parse and a wrong value fail the same check.
        EXPECT_EQ(note ? std::optional<int>(note->value) : std::nullopt, c.value) << c.text;
    }
}

class NoteEditTest : public ::testing::Test {
  protected:
    std::string Text() const { return edit.text().toStdString(); }

    // The application is declared first so it exists before the editor widget, which is built last
    // from the clock and log above it.
    QApplication& app = testing_support::App();
    ManualScheduler clock;
    ErrorLog log;
    TNoteEdit edit{clock, log};
};

// The fresh editor starts at 60. From 62 a step down lands on 61, spelled "Db4". Page Up then
// moves 12 here, from 61 to 73, and the upward step brings the sharp back.
TEST_F(NoteEditTest, SharpsGoingUpFlatsGoingDown) {
    EXPECT_EQ(edit.Value(), 60);
    EXPECT_EQ(Text(), "C4");
    edit.Step(1);
    EXPECT_EQ(Text(), "C#4");
    EXPECT_TRUE(edit.Sharp());
    edit.Step(-1);
    EXPECT_EQ(Text(), "C4");
    edit.Step(-1);
    EXPECT_EQ(Text(), "B3");
    edit.SetValue(62);
    edit.Step(-1);
    EXPECT_EQ(Text(), "Db4");
    EXPECT_TRUE(edit.Flat());
    EXPECT_FALSE(edit.Natural());
    testing_support::Key(edit, Qt::Key_PageUp);
    EXPECT_EQ(Text(), "C#5");
    EXPECT_EQ(edit.Value(), 73);
}

TEST_F(NoteEditTest, StaysWithinItsRange) {
    edit.SetValue(84);
    edit.Step(1);
    EXPECT_EQ(edit.Value(), 84);
    edit.SetValue(10);
    EXPECT_EQ(edit.Value(), 24);
}

// Looping keeps C4's step down inside its octave: 71 rather than 59.
TEST_F(NoteEditTest, LoopStaysInTheOctaveAndWrapsAtTheEnds) {
    edit.SetLoop(true);
    edit.Step(-1);  // C4 down: B of the same octave
    EXPECT_EQ(edit.Value(), 71);
    edit.Step(1);
    EXPECT_EQ(edit.Value(), 60);

    edit.SetRange(60, 71);  // a key choice
    edit.SetValue(71);
    // 71 + 12 = 83 is past the top of 71, so it wraps to 60; 60 - 12 = 48 wraps to 71.
    edit.Step(12);
    EXPECT_EQ(edit.Value(), 60) << "past the top wraps to the bottom";
    edit.Step(-12);
    EXPECT_EQ(edit.Value(), 71);
}

TEST_F(NoteEditTest, NoteStringSetsValueAndSpelling) {
    edit.SetNoteString("Bb4");
    EXPECT_EQ(edit.Value(), 70);
    EXPECT_EQ(Text(), "Bb4");
    EXPECT_EQ(edit.NoteString(), "Bb4");
    edit.SetNoteString("A#4");
    EXPECT_EQ(edit.Value(), 70);
    EXPECT_EQ(edit.NoteString(), "A#4");
    edit.SetNoteString("Q7");  // ignored
    EXPECT_EQ(edit.Value(), 70);
    // "E9" parses to 124, which the limit brings down to 84.
    edit.SetNoteString("E9");  // beyond the range: limited
    EXPECT_EQ(edit.Value(), 84);
}

TEST_F(NoteEditTest, ShowsTheNotationItIsGiven) {
    edit.SetValue(67);
    edit.SetNotation(Notation::Italian);
    EXPECT_EQ(Text(), "Sol4");
    edit.SetShowOctave(false);
    EXPECT_EQ(Text(), "Sol");
    // NoteString keeps English letters and the octave digit, whatever notation and octave display
    // are shown.
    EXPECT_EQ(edit.NoteString(), "G4");
    EXPECT_EQ(edit.Value(), 67);
}

}  // namespace
}  // namespace kelwise
