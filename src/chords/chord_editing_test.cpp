/*
 * Checks ApplyEditorClick rule by rule on a fixed minor-seventh shape. Each case reads back the
 * fret string, finger string, root and root marks, the marks both through RootPattern and by
 * scanning Marks directly. Further tests check that a shape built click by click keeps its columns
 * and that five right clicks bring a finger back.
 */
#include "chords/chord_editing.h"

#include <gtest/gtest.h>

#include "chords/chord_test_support.h"

namespace kelwise {
namespace {

// A minor seventh on the A string: A (root, finger 1), E (3), G (2), C (4).
constexpr std::string_view kAm7 = "Name=m7;Chord=-0201-;Finger=-1324-;Root=9;Fret=5;";

// "X" where the string's mark is a root mark, in fret-string order.
std::string RootMarks(const TDAXChord& chord) {
    // String s goes to index 6 - s, so string 6 comes first as in the fret strings.
    std::string marks(6, '-');
    for (int s = 1; s <= 6; ++s) {
        for (int mark : chord.Marks[static_cast<std::size_t>(s - 1)]) {
            if (mark == TDAXChord::kRootNote) {
                marks[static_cast<std::size_t>(6 - s)] = 'X';
            }
        }
    }
    return marks;
}

struct Expected {
    EditorAction action;
    std::string_view frets;
    std::string_view fingers;
    int root;
    std::string_view rootPattern;
};

TEST(ChordEditing, EachClickRule) {
    struct Case {
        const char* what;
        EditorClick click;
        Expected expected;
    };
    using enum EditorAction;
    // Each case starts from a fresh Am7; e.g. Ctrl on string 5 column 3 replaces the A-string
    // note, makes 0 the root, and so also marks string 2's note at column 1 (11 + 1 = 12).
    const Case cases[] = {
        {"empty cell on a free string",
         {1, 0, false, false},
         {PlaceNote, "-02010", "-1324-", 9, "-X----"}},
        {"empty cell with the right button",
         {1, 2, true, false},
         {PlaceNote, "-02012", "-1324-", 9, "-X----"}},
        {"another cell of a played string moves the note, without its finger",
         {4, 1, false, false},
         {PlaceNote, "-0101-", "-1-24-", 9, "-X----"}},
        {"Ctrl on an empty cell names the root",
         {6, 0, false, true},
         {PlaceNote, "00201-", "-1324-", 4, "X-X---"}},
        {"Ctrl on string 5, column 3: root C",
         {5, 3, false, true},
         {PlaceNote, "-3201-", "--324-", 0, "-X--X-"}},
        {"right button on a note steps its finger",
         {4, 2, true, false},
         {CycleFinger, "-0201-", "-1424-", 9, "-X----"}},
        {"finger 4 steps back to none",
         {2, 1, true, false},
         {CycleFinger, "-0201-", "-132--", 9, "-X----"}},
        {"right button with Ctrl still steps the finger",
         {3, 0, true, true},
         {CycleFinger, "-0201-", "-1334-", 9, "-X----"}},
        {"Ctrl on a note that is no root",
         {3, 0, false, true},
         {SetRoot, "-0201-", "-1324-", 7, "---X--"}},
        {"Ctrl on the root mark takes it away; the lowest note becomes the root",
         {5, 0, false, true},
         {RemoveNote, "--201-", "--324-", 4, "--X---"}},
        {"a plain click on a note takes it away",
         {2, 1, false, false},
         {RemoveNote, "-020--", "-132--", 9, "-X----"}},
        {"string 0", {0, 1, false, false}, {None, "-0201-", "-1324-", 9, "-X----"}},
        {"string 7", {7, 1, false, false}, {None, "-0201-", "-1324-", 9, "-X----"}},
        {"column -1", {3, -1, false, false}, {None, "-0201-", "-1324-", 9, "-X----"}},
        {"column 5", {3, 5, false, true}, {None, "-0201-", "-1324-", 9, "-X----"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDAXChord chord = ChordFromText(kAm7);
        EXPECT_EQ(ApplyEditorClick(chord, c.click), c.expected.action);
        EXPECT_EQ(chord.FretString(), c.expected.frets);
        EXPECT_EQ(chord.FingerString(), c.expected.fingers);
        EXPECT_EQ(chord.Root, c.expected.root);
        EXPECT_EQ(chord.RootPattern(), c.expected.rootPattern);
        EXPECT_EQ(RootMarks(chord), c.expected.rootPattern);
        // No click changes the position, so Fret stays 5 in every case.
        EXPECT_EQ(chord.Fret, 5);
    }
}

TEST(ChordEditing, TheShapeStaysWhereTheUserPutsIt) {
    TDAXChord chord;
    // Notes placed at columns 2, 3 and 4 stay there, and Width spans those three columns.
    for (const EditorClick click : {EditorClick{4, 2}, EditorClick{3, 3}, EditorClick{2, 4}}) {
        ApplyEditorClick(chord, click);
    }
    // Read from text, this shape would move to column 0.
    EXPECT_EQ(chord.FretString(), "--234-");
    EXPECT_EQ(chord.Width, 3);
    // The only note is the root whatever Root said; taking it away leaves the empty shape.
    TDAXChord single;
    ApplyEditorClick(single, {3, 2});
    // String 3 column 2 gives 7 + 2 = 9, so the lone note sets the root to 9.
    EXPECT_EQ(single.Root, 9);
    EXPECT_EQ(single.RootPattern(), "---X--");
    ApplyEditorClick(single, {3, 2});
    EXPECT_EQ(single.FretString(), "------");
    EXPECT_EQ(single.PlayedCount(), 0);
}

TEST(ChordEditing, FiveRightClicksBringTheFingerBack) {
    TDAXChord chord = ChordFromText(kAm7);
    std::string seen;
    // String 3 starts at finger 2, so the steps read 3, 4, 0, 1, 2 and end where they began.
    for (int i = 0; i < 5; ++i) {
        ApplyEditorClick(chord, {3, 0, true, false});
        seen += std::to_string(chord.FingerOf(3));
    }
    EXPECT_EQ(seen, "34012");
}

}  // namespace
}  // namespace kelwise
