/*
 * Checks the enumerated fretboard marks from two sides: NoteMarkName must give the enumerator
 * names in value order and an empty view outside 0..mkLast, and StyleOfNoteMark must choose the
 * look, label, fill, outline, disc sample and symbol index for each family of marks. The cases sit
 * mostly at the first and last value of each family. Inserting or removing one entry in
 * views/note_marks.inc therefore shifts a checked value and fails the name test before any style
 * test. Expected colours come straight from views/palette.h, so a palette change shows up here
 * too.
 */
#include "views/note_mark.h"

#include <gtest/gtest.h>

#include "views/palette.h"

namespace kelwise {
namespace {

TEST(NoteMark, NamesFollowTheValueOrder) {
    struct Case {
        int value;
        const char* name;
    };
    // Pairs are taken at family boundaries (mkSymbols after mkPurple, mkFlatNotes after mkCrossOut
    // and so on), so each family's first value is pinned to a number.
    const Case cases[] = {
        {0, "mkClear"},          {18, "mkPurple"},
        {19, "mkSymbols"},       {27, "mkCrossOut"},
        {28, "mkFlatNotes"},     {39, "mkFlat11"},
        {76, "mk_FlatNotes"},    {99, "mk_Sharp11"},
        {100, "mk_W_IntvNotes"}, {136, "mk_W_DegreeNotes"},
        {171, "mk_L_Degree11"},  {172, "mkGradeEmpty"},
        {177, "mkGrades"},       {185, "mkXGrades"},
        {272, "mkBlueGrade7"},   {273, "mkN0"},
        {279, "mkNN"},           {300, "mkLimeNN"},
        {301, "mkInt_First"},    {302, "mkInt_Begin"},
        {333, "mkInt_End"},      {461, "mkInt_L_End"},
        {462, "mkInt_Last"},     {463, "mkLast"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoteMarkName(c.value), c.name) << c.value;
    }
    // mkLast is 463 and the count is mkLast + 1, so this ties the header constant to the last
    // enumerator.
    EXPECT_EQ(kNoteMarkCount, 464);
    // Both neighbours of the valid range, -1 and kNoteMarkCount, must give an empty name.
    EXPECT_EQ(NoteMarkName(-1), "");
    EXPECT_EQ(NoteMarkName(464), "");
}

TEST(NoteMark, LabelsFillsAndOutlines) {
    struct Case {
        int mark;
        Notation notation;
        MarkLook look;
        const char* label;
        Colour fill;
        Colour outline;
    };
    // Family offsets count the twelve notes from C: mkFlatNotes + 1 is Db in English and
    // mkFlatYellowNotes + 10 is the German B, the English Bb; notation changes only the spelling,
    // never the colours.
    const Case cases[] = {
        {mkFlatNotes + 1, Notation::English, MarkLook::LabelledDisc, "Db", palette::kWhite,
         palette::kWhite},
        {mkSharpNotes + 1, Notation::French, MarkLook::LabelledDisc, "Ut#", palette::kWhite,
         palette::kWhite},
        {mkFlatYellowNotes + 10, Notation::German, MarkLook::LabelledDisc, "B", palette::kYellow,
         palette::kWhite},
        {mk_Sharp1 + 5, Notation::Italian, MarkLook::TextOnly, "Fa#", palette::kWhite,
         palette::kWhite},
        {mk_W_IntvNotes + 6, Notation::English, MarkLook::LabelledDisc, "b5", palette::kWhite,
         palette::kWhite},
        {mk_Y_DegreeNotes + 10, Notation::English, MarkLook::LabelledDisc, "bVII", palette::kYellow,
         palette::kWhite},
        {mk_L_DegreeNotes, Notation::English, MarkLook::LabelledDisc, "I", palette::kLime,
         palette::kWhite},
        {mkGradePlus, Notation::English, MarkLook::LabelledDisc, "B", palette::kWhite,
         palette::kWhite},
        {mkGradeRedPlus, Notation::English, MarkLook::LabelledDisc, "B", palette::kRed,
         palette::kWhite},
        {mkXGrade3, Notation::English, MarkLook::LabelledDisc, "III", palette::kRed, palette::kRed},
        {mkYGrade2, Notation::English, MarkLook::LabelledDisc, "II", palette::kYellow,
         palette::kYellow},
        {mkYellowGrade1, Notation::English, MarkLook::LabelledDisc, "I", palette::kYellow,
         palette::kBlack},
        {mkMaroonGrade4, Notation::English, MarkLook::LabelledDisc, "IV", palette::kMaroon,
         palette::kBlack},
        {mkBlueGrade7, Notation::English, MarkLook::LabelledDisc, "VII", palette::kBlue,
         palette::kBlack},
        {mkNT, Notation::English, MarkLook::LabelledDisc, "T", palette::kWhite, palette::kWhite},
        {mkRedN3, Notation::English, MarkLook::LabelledDisc, "3", palette::kRed, palette::kWhite},
        {mkLimeN1, Notation::English, MarkLook::LabelledDisc, "1", palette::kLime, palette::kBlack},
        {mkLimeNN, Notation::English, MarkLook::LabelledDisc, "", palette::kLime, palette::kBlack},
        {mkInt_T, Notation::English, MarkLook::IntervalDisc, "R", palette::kWhite, palette::kBlack},
        {mkInt_R_d12, Notation::English, MarkLook::IntervalDisc, "d12", palette::kRed,
         palette::kBlack},
        {mkInt_L_A13, Notation::English, MarkLook::IntervalDisc, "A13", palette::kLime,
         palette::kBlack},
        {mkInt_Y_13M, Notation::English, MarkLook::IntervalDisc, "M13", palette::kYellow,
         palette::kBlack},
        {mkPurple, Notation::English, MarkLook::PlainDot, "", palette::kFuchsia, palette::kBlack},
        {mkDot, Notation::English, MarkLook::PlainDot, "", palette::kSilver, palette::kBlack},
        {mkQMark, Notation::English, MarkLook::PlainDot, "", palette::kWhite, palette::kBlack},
        {mkLast, Notation::English, MarkLook::PlainDot, "", palette::kWhite, palette::kBlack},
    };
    // Each field is compared on its own and tagged with the enumerator's name, so a failing row is
    // reported by name rather than by number.
    for (const Case& c : cases) {
        const NoteMarkStyle s = StyleOfNoteMark(c.mark, c.notation);
        EXPECT_EQ(s.look, c.look) << NoteMarkName(c.mark);
        EXPECT_EQ(s.label, c.label) << NoteMarkName(c.mark);
        EXPECT_EQ(s.fill, c.fill) << NoteMarkName(c.mark);
        EXPECT_EQ(s.outline, c.outline) << NoteMarkName(c.mark);
    }
}

// The sample depends on notation as well as family: the same mkFlatNotes disc must hold "E#" in
// English but "Sol#" in Italian, while grade discs are sized for "VII" and interval discs for
// "P13".
TEST(NoteMark, DiscsKnowTheLabelTheyMustHold) {
    EXPECT_EQ(StyleOfNoteMark(mkFlatNotes, Notation::English).widest, "E#");
    EXPECT_EQ(StyleOfNoteMark(mkFlatNotes, Notation::Italian).widest, "Sol#");
    EXPECT_EQ(StyleOfNoteMark(mk_W_DegreeNotes, Notation::English).widest, "bVII");
    EXPECT_EQ(StyleOfNoteMark(mkGrade1, Notation::English).widest, "VII");
    EXPECT_EQ(StyleOfNoteMark(mkN2, Notation::English).widest, "333");
    EXPECT_EQ(StyleOfNoteMark(mkInt_m3, Notation::English).widest, "P13");
}

// Values outside 0..mkLast fall back to mkClear's look, including 70000, which does not even fit
// the enum's uint16_t type.
TEST(NoteMark, ShapesAndValuesThatDrawNothing) {
    EXPECT_EQ(StyleOfNoteMark(mkClear, Notation::English).look, MarkLook::None);
    EXPECT_EQ(StyleOfNoteMark(mkSymbols, Notation::English).look, MarkLook::None);
    EXPECT_EQ(StyleOfNoteMark(-5, Notation::English).look, MarkLook::None);
    EXPECT_EQ(StyleOfNoteMark(70000, Notation::English).look, MarkLook::None);
    // Symbol marks carry their shape index, here 4 for mkSym4, within the 1..7 range of
    // NoteMarkStyle::symbol.
    EXPECT_EQ(StyleOfNoteMark(mkSym4, Notation::English).symbol, 4);
    EXPECT_EQ(StyleOfNoteMark(mkCrossOut, Notation::English).look, MarkLook::CrossOut);
    EXPECT_TRUE(StyleOfNoteMark(mkRedCross, Notation::English).crossed);
    EXPECT_TRUE(StyleOfNoteMark(mkSmallWhite, Notation::English).small);
}

}  // namespace
}  // namespace kelwise
