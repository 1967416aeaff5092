/*
 * Checks TVGuitar on a 1071×181 board showing frets 0..15, with a canvas that records each
 * Invalidate, Restore, PaintPosition and PaintHover call in order. Geometry tests read fret lines,
 * string lines and position cells. Mark tests drive SetMark, SetGMark and SetMarkz, then compare
 * the recorded calls to see which areas are restored and which positions are painted again. Hover
 * tests feed MouseMove and MouseLeave, and use the manual clock with HideHoverAfter. Click and hit
 * tests check the note and the flag bits that HitTest and OnClick report.
 */
#include "views/guitar.h"

#include <climits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/manual_scheduler.h"
#include "views/note_mark.h"

namespace kelwise {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Records what the model asks of its painter.
class RecordingCanvas : public FretboardCanvas {
  public:
    void Invalidate() override { calls.push_back("invalidate"); }
    void Restore(const Rect& area) override {
        calls.push_back("restore");
        restored.push_back(area);
    }
    // Sets the painted area to the dot, as a painter records what it covered; the erase tests
    // expect that area, grown by one pixel, to be restored.
    void PaintPosition(GuitarPosition& p) override {
        calls.push_back("paint " + std::to_string(p.string) + "/" + std::to_string(p.fret));
        p.painted = p.dot;
    }
    // Returns the cell as the area to restore, which the hover test checks when the marker moves
    // on.
    Rect PaintHover(const GuitarPosition& p) override {
        calls.push_back("hover " + std::to_string(p.string) + "/" + std::to_string(p.fret));
        return p.cell;
    }
    std::vector<std::string> calls;
    std::vector<Rect> restored;
};

class GuitarTest : public ::testing::Test {
  protected:
    // The canvas is attached last so that any Invalidate raised by setting the size and FretMax
    // stays out of `calls`; tests such as OptionsRepaintOnlyWhenTheyChange count from an empty
    // list.
    GuitarTest() : guitar(log, clock) {
        guitar.SetSize(1071, 181);
        guitar.SetFretMax(15);
        guitar.AttachCanvas(&canvas);
    }
    // Looks a position up by string and fret through IndexOf; for example string 6, fret 12 is 12
    // + 25 × 5 = 137.
    const GuitarPosition& At(int string, int fret) const {
        return guitar.Position(TVGuitar::IndexOf(string, fret));
    }
    ErrorLog log;
    ManualScheduler clock;
    TVGuitar guitar;
    RecordingCanvas canvas;
};

// Fret 0 lies at the left margin (32), the last shown fret 15 at the width less the right margin
// (1051), and fret −1 at the control's left edge. Mirrored, each line moves to 1071 less its
// unmirrored x.
TEST_F(GuitarTest, FretLinesOfTheMainWindowBoard) {
    EXPECT_EQ(guitar.FretLine(0), 32);
    EXPECT_EQ(guitar.FretLine(12), 906);
    EXPECT_EQ(guitar.FretLine(15), 1071 - 20);
    EXPECT_EQ(guitar.FretLine(-1), 0);
    guitar.SetOption(guitar_option::kMirror, true);
    EXPECT_EQ(guitar.FretLine(0), 1071 - 32);
    EXPECT_EQ(guitar.FretLine(12), 1071 - 906);
    EXPECT_EQ(guitar.FretLine(-1), 1071);
}

// Each string gets a band of about 181 / 6 pixels, so neighbouring lines are 30 or 31 apart.
TEST_F(GuitarTest, StringLinesAboveAndFront) {
    std::vector<int> above, front;
    for (int s = 1; s <= 6; ++s) {
        above.push_back(guitar.StringLine(s));
    }
    guitar.SetOption(guitar_option::kFlip, true);
    for (int s = 1; s <= 6; ++s) {
        front.push_back(guitar.StringLine(s));
    }
    EXPECT_THAT(above, ElementsAre(14, 44, 74, 105, 135, 165));
    // Flipped, string 1 is at the bottom and strings 3..6 move one pixel up.
    EXPECT_THAT(front, ElementsAre(167, 137, 106, 75, 45, 15));
}

TEST_F(GuitarTest, PositionsCarryNoteCellAndFlags) {
    const GuitarPosition& open = At(1, 0);
    EXPECT_EQ(open.note, 64);
    EXPECT_EQ(open.cell, (Rect{0, 0, 32, 30}));
    EXPECT_EQ(open.flags, 0x8u | (1u << 12) | (0u << 16) | (0u << 24));

    // String 6 fret 12 is 40 + 12 = 52 and sits at index 137, which lands in the top byte of the
    // flags.
    const GuitarPosition& p = At(6, 12);
    EXPECT_EQ(p.note, 52);
    EXPECT_EQ(p.cell.left, guitar.FretLine(11));
    EXPECT_EQ(p.cell.right, 906);
    EXPECT_EQ(p.cell.top, 151);
    EXPECT_EQ(p.cell.bottom, 181);
    EXPECT_EQ(p.flags, (6u << 12) | (12u << 16) | (137u << 24));
    // The dot area is the cell narrowed to at most one pixel wider than high.
    EXPECT_LE(p.dot.Width(), p.dot.Height() + 1);
    EXPECT_EQ(p.dot.Height(), 30);
    EXPECT_NEAR((p.dot.left + p.dot.right) / 2.0, (p.cell.left + p.cell.right) / 2.0, 1.0);
}

// The open cell keeps its 32-pixel width but sits against the right edge, from 1071 − 32 = 1039.
TEST_F(GuitarTest, MirroredCellsRunRightToLeft) {
    guitar.SetOption(guitar_option::kMirror, true);
    EXPECT_EQ(At(1, 0).cell, (Rect{1039, 0, 1071, 30}));
    EXPECT_EQ(At(1, 1).cell.right, 1039);
    EXPECT_LT(At(1, 1).cell.left, 1039);
}

// The current width (or height) decides the side: even moves the right (bottom), odd moves the
// left (top). First case: 10 is even, so right becomes 9; 9 is odd, so left becomes 1; 8 is even,
// so right becomes 8. The last case caps 40 at 32, then grows 30 by right to 31 and left to −1.
TEST(SizeMarkArea, ChangesWidthThenHeightOnePixelAtATime) {
    struct Case {
        Rect dot;
        int size;
        Rect want;
    };
    const Case cases[] = {
        // Shrinking: an odd size loses on the left (top), an even one on the right (bottom).
        {{0, 0, 10, 10}, 7, {1, 1, 8, 8}},
        {{0, 0, 11, 9}, 9, {1, 0, 10, 9}},
        // Growing: an odd size gains on the left (top), an even one on the right (bottom).
        {{0, 0, 4, 4}, 7, {-1, -1, 6, 6}},
        // Never larger than 32.
        {{0, 0, 30, 30}, 40, {-1, -1, 31, 31}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TVGuitar::SizeMarkArea(c.dot, c.size), c.want) << c.size;
    }
}

// String 3 fret 5 is note 60. y 181 equals the height and hits nothing, and the practice range of
// frets 0..4 leaves fret 5 outside it.
TEST_F(GuitarTest, HitTestFindsTheNoteUnderThePoint) {
    const GuitarPosition& p = At(3, 5);
    const HitResult hit = guitar.HitTest(p.centreX, p.centreY);
    EXPECT_EQ(hit.note, 60);
    EXPECT_EQ(hit.flags, p.flags);
    // The right margin past the last shown fret, and points outside the control, hit nothing.
    EXPECT_EQ(guitar.HitTest(1071 - 5, 20).note, 0);
    EXPECT_EQ(guitar.HitTest(100, -1).note, 0);
    EXPECT_EQ(guitar.HitTest(100, 181).note, 0);
    // Outside the practice range the flag 2 is added.
    guitar.SetPracticeRange(0, 4, 1, 6);
    EXPECT_EQ(guitar.HitTest(p.centreX, p.centreY).flags, p.flags | click::kOutsidePractice);
}

TEST_F(GuitarTest, ClickFlagsAddButtonKeysAndNoteTests) {
    std::vector<std::pair<int, std::uint32_t>> clicks;
    guitar.OnClick = [&](int, int, int note, std::uint32_t flags) {
        clicks.emplace_back(note, flags);
    };
    // Keeps only the low 12 bits, dropping the string, fret and index bits. Returns all ones when
    // no click was raised, so a missing click cannot pass as flags 0.
    auto clickAt = [&](int string, int fret, std::uint32_t button, bool shift, bool ctrl,
                       bool enabled) {
        clicks.clear();
        const GuitarPosition& p = At(string, fret);
        guitar.MouseDown(p.centreX, p.centreY, button, shift, ctrl, enabled);
        return clicks.empty() ? 0xFFFFFFFFu : (clicks[0].second & 0xFFFu);
    };
    EXPECT_EQ(clickAt(3, 5, click::kLeft, false, false, true), click::kLeft);
    EXPECT_EQ(clicks[0].first, 60);
    // String 1 open carries the open-string bit 0x8 in its own flags.
    EXPECT_EQ(clickAt(1, 0, click::kRight, false, false, true), 0x8u | click::kRight);
    // String 1 fret 2 is note 66, a black key, so 0x8 is set here too; `enabled` false adds
    // kDisabled.
    EXPECT_EQ(
        clickAt(1, 2, click::kMiddle, true, true, false),
        click::kBlackKeyOrOpen | click::kMiddle | click::kShift | click::kCtrl | click::kDisabled);
    // Taking C out of the note set gives note 60 the same flag 2 as the practice range does.
    guitar.SetNoteInSet(60, false);
    EXPECT_EQ(clickAt(3, 5, click::kLeft, false, false, true),
              click::kLeft | click::kOutsidePractice);
    // A highest note of 59 puts the open E, 64, above the note range.
    guitar.SetProperty(1, 59);
    EXPECT_EQ(clickAt(1, 0, click::kLeft, false, false, true),
              0x8u | click::kLeft | click::kOutsideRange);
    // A click outside every position raises nothing.
    clicks.clear();
    guitar.MouseDown(1071 - 5, 20, click::kLeft, false, false, true);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(GuitarTest, PropertiesAreClampedAndTheRangeReadsBackNatural) {
    // FretMin clamps to at most 15, FretMax to at least 0 and DotSize to at least 2.
    guitar.SetProperty(4, 99);
    EXPECT_EQ(guitar.GetProperty(4), 15);
    guitar.SetProperty(5, -3);
    EXPECT_EQ(guitar.GetProperty(5), 0);
    // FretMax at or below FretMin still leaves one fret to show.
    EXPECT_EQ(guitar.ShownFretMax(), 16);
    guitar.SetProperty(8, 1);
    EXPECT_EQ(guitar.GetProperty(8), 2);
    // 37 and 73 are black keys and read back widened to 36 and 74; 5 is clamped up to 12; an
    // unknown index reads 0.
    guitar.SetProperty(0, 37);
    guitar.SetProperty(1, 73);
    EXPECT_EQ(guitar.GetProperty(0), 36);
    EXPECT_EQ(guitar.GetProperty(1), 74);
    guitar.SetProperty(0, 5);
    EXPECT_EQ(guitar.GetProperty(0), 12);
    EXPECT_EQ(guitar.GetProperty(99), 0);
}

TEST_F(GuitarTest, SetMarkFoldsByOctavesAndMarksTheFirstPosition) {
    guitar.SetMark(28, mkRed);  // E1 is folded up to the open low E
    EXPECT_EQ(guitar.GetGMark(6, 0), mkRed);
    // Index order puts string 1 fret 0 (index 0) before string 2 fret 5 (index 30), so only the
    // first is marked.
    guitar.SetMark(64, mkBlue);  // string 1 open, not string 2 at fret 5
    EXPECT_EQ(guitar.GetGMark(1, 0), mkBlue);
    EXPECT_EQ(guitar.GetGMark(2, 5), 0);

    guitar.SetFretMax(19);
    // With frets up to 19, string 1 reaches 83, so 100 folds to 88 and then 76; index 12 comes
    // before string 2 fret 17 at index 42.
    guitar.SetMark(100, mkLime);  // folded down twice to 76: string 1 at fret 12
    EXPECT_EQ(guitar.GetGMark(1, 12), mkLime);
    EXPECT_EQ(guitar.GetGMark(2, 17), 0);

    // Far-out notes are folded too, without overflow.
    guitar.ClearAllMarks();
    // Each extreme note lands on exactly one position, so two positions end up marked.
    guitar.SetMark(INT_MAX, mkDot);
    guitar.SetMark(INT_MIN, mkDot);
    int marked = 0;
    for (int i = 0; i < TVInstrument::kPositionCount; ++i) {
        marked += guitar.Position(i).mark != 0 ? 1 : 0;
    }
    EXPECT_EQ(marked, 2);
}

TEST_F(GuitarTest, AllPositionsMarksEveryShownPositionOfTheNote) {
    guitar.SetFretMax(19);
    guitar.AllPositions = true;
    guitar.SetMark(64, mkGreen);
    // Note 64 lies at these frets of strings 1..5; on string 6 it would need fret 24, beyond
    // FretMax 19.
    for (auto [s, f] : {std::pair{1, 0}, {2, 5}, {3, 9}, {4, 14}, {5, 19}}) {
        EXPECT_EQ(guitar.GetGMark(s, f), mkGreen) << s;
    }
    EXPECT_EQ(guitar.GetMark(64), mkGreen);
}

TEST_F(GuitarTest, GetMarkScansStringsFromOneAndFretsAscending) {
    EXPECT_EQ(guitar.GetMark(64), 0);
    // String 3 fret 9 is index 59 and string 2 fret 5 is index 30, so the scan meets the red mark
    // first even though the yellow one was set first.
    guitar.SetGMark(3, 9, mkYellow);
    guitar.SetGMark(2, 5, mkRed);
    EXPECT_EQ(guitar.GetMark(64), mkRed);
    EXPECT_EQ(guitar.GetMark(63), 0);
}

// Strings outside 1..6 are dropped without a log line. Bad frets, the mark value kNoteMarkCount
// and a negative mark are logged under their step's tag, and none of them paints.
TEST_F(GuitarTest, OutOfRangeInputIsIgnored) {
    guitar.SetGMark(0, 3, mkRed);
    guitar.SetGMark(7, 3, mkRed);
    guitar.SetMarkz(-1, 3, 5);
    EXPECT_TRUE(log.Empty());  // a string outside 1..6 is quietly ignored
    guitar.SetGMark(1, 25, mkRed);
    guitar.SetGMark(1, -1, mkRed);
    guitar.SetGMark(1, 3, kNoteMarkCount);
    guitar.SetMarkz(1, 99, 5);
    guitar.SetMark(60, -1);
    EXPECT_THAT(log.LogText(), HasSubstr("TVG.SGMk"));
    EXPECT_THAT(log.LogText(), HasSubstr("SetMarkz"));
    EXPECT_THAT(log.LogText(), HasSubstr("TVInstr.SetMark"));
    EXPECT_EQ(guitar.GetGMark(1, 3), 0);
    EXPECT_EQ(guitar.GetGMark(1, 99), 0);
    EXPECT_EQ(guitar.GetMarkz(7, 0), 0u);
    EXPECT_TRUE(canvas.calls.empty());
    // Indices outside 0..250 give the empty position, whose note is 0.
    EXPECT_EQ(guitar.Position(-1).note, 0);
    EXPECT_EQ(guitar.Position(251).note, 0);
}

// Setting the same packed value again paints nothing. A new value first restores the old dot grown
// by one pixel, then paints, and zero only restores.
TEST_F(GuitarTest, PackedMarkPaintsOnceAndReplacementErasesFirst) {
    guitar.SetMarkz(2, 3, 0x1234);
    guitar.SetMarkz(2, 3, 0x1234);
    EXPECT_THAT(canvas.calls, ElementsAre("paint 2/3"));
    canvas.calls.clear();
    guitar.SetMarkz(2, 3, 0x5678);
    EXPECT_THAT(canvas.calls, ElementsAre("restore", "paint 2/3"));
    EXPECT_EQ(canvas.restored[0], At(2, 3).dot.Grown(1));
    EXPECT_EQ(guitar.GetMarkz(2, 3), 0x5678u);
    canvas.calls.clear();
    guitar.SetMarkz(2, 3, 0);
    EXPECT_THAT(canvas.calls, ElementsAre("restore"));
}

TEST_F(GuitarTest, ErasingOneKindOfMarkShowsTheOtherAgain) {
    guitar.SetGMark(4, 2, mkRed);
    guitar.SetMarkz(4, 2, 0x1234);
    canvas.calls.clear();
    // The enumerated red mark is still there after the packed one goes, so the position is painted
    // again after the restore.
    guitar.SetMarkz(4, 2, 0);
    EXPECT_THAT(canvas.calls, ElementsAre("restore", "paint 4/2"));
}

TEST_F(GuitarTest, ClearMarksTouchesShownFretsOnlyAndClearAllMarksEverything) {
    guitar.SetGMark(1, 3, mkRed);
    guitar.SetMarkz(2, 20, 0x99);  // beyond FretMax 15
    // ClearMarks reaches only frets up to the shown FretMax 15, while ClearAllMarks clears every
    // fret.
    guitar.ClearMarks();
    EXPECT_EQ(guitar.GetGMark(1, 3), 0);
    EXPECT_EQ(guitar.GetMarkz(2, 20), 0x99u);
    guitar.ClearAllMarks();
    EXPECT_EQ(guitar.GetMarkz(2, 20), 0u);
}

TEST_F(GuitarTest, ClearAllMarksRestoresThePaintedAreaInsideTheControl) {
    guitar.SetGMark(1, 3, mkRed);
    guitar.SetPaintedArea(TVGuitar::IndexOf(1, 3), {100, 0, 120, 20});
    canvas.restored.clear();
    // The painted area 100..120 × 0..20 grown by one pixel would span −1..21 vertically; the top
    // is held at 0, the control's edge.
    guitar.ClearAllMarks();
    ASSERT_EQ(canvas.restored.size(), 1u);
    EXPECT_EQ(canvas.restored[0], (Rect{99, 0, 121, 21}));
}

TEST_F(GuitarTest, HoverFollowsTheMouseAndRaisesOnHover) {
    std::vector<int> notes;
    guitar.OnHover = [&](int note) { notes.push_back(note); };
    const GuitarPosition& a = At(3, 5);
    const GuitarPosition& b = At(3, 6);
    guitar.MouseMove(a.centreX, a.centreY);
    EXPECT_TRUE(notes.empty());  // hover is off
    guitar.SetHover(true);
    guitar.MouseMove(a.centreX, a.centreY);
    // A second move inside the same cell raises no event and paints nothing.
    guitar.MouseMove(a.centreX + 1, a.centreY);
    guitar.MouseMove(b.centreX, b.centreY);
    EXPECT_THAT(notes, ElementsAre(60, 61));
    // Moving to 3/6 first restores the area PaintHover returned for 3/5, which is its cell, and
    // only then draws the new marker.
    EXPECT_THAT(canvas.calls, ElementsAre("hover 3/5", "restore", "hover 3/6"));
    EXPECT_EQ(canvas.restored[0], a.cell);
    // Moving into the margin and then leaving raise a single −1 between them.
    guitar.MouseMove(1071 - 5, b.centreY);
    guitar.MouseLeave();
    EXPECT_THAT(notes, ElementsAre(60, 61, -1));
    EXPECT_EQ(guitar.HoveredPosition(), -1);
}

TEST_F(GuitarTest, MarkingTheHoveredPositionTakesTheMarkerOffAndBack) {
    guitar.SetHover(true);
    const GuitarPosition& a = At(2, 4);
    guitar.MouseMove(a.centreX, a.centreY);
    canvas.calls.clear();
    // Marking the hovered position restores it, which removes the marker, then paints the mark and
    // puts the marker back on top.
    guitar.SetMarkz(2, 4, 0x77);
    EXPECT_THAT(canvas.calls, ElementsAre("restore", "paint 2/4", "hover 2/4"));
}

// With a 500 ms limit, the hover is still shown 400 ms after the move and is gone at 600 ms.
TEST_F(GuitarTest, HideHoverAfterIdleTime) {
    guitar.SetHover(true);
    const GuitarPosition& a = At(2, 4);
    guitar.MouseMove(a.centreX, a.centreY);
    clock.Advance(400);
    guitar.HideHoverAfter(500);
    EXPECT_EQ(guitar.HoveredPosition(), TVGuitar::IndexOf(2, 4));
    clock.Advance(200);
    guitar.HideHoverAfter(500);
    EXPECT_EQ(guitar.HoveredPosition(), -1);
}

// Only the first kNylon change invalidates: the repeat changes nothing, kPracticeOutline is stored
// only, and index 42 lies outside the options and reads back false.
TEST_F(GuitarTest, OptionsRepaintOnlyWhenTheyChange) {
    guitar.SetOption(guitar_option::kNylon, true);
    guitar.SetOption(guitar_option::kNylon, true);
    guitar.SetOption(guitar_option::kPracticeOutline, true);
    guitar.SetOption(42, true);
    EXPECT_THAT(canvas.calls, ElementsAre("invalidate"));
    EXPECT_FALSE(guitar.Option(42));
}

// Wood 0 turns the light-wood option on, wood 2 turns it off again, and wood 4 has a black
// background.
TEST_F(GuitarTest, WoodLookSetsColoursAndLightWood) {
    guitar.ApplyWoodLook(0);
    EXPECT_EQ(guitar.GetLook().stringColour, palette::kGray);
    EXPECT_EQ(guitar.GetLook().inlayFill, palette::kBlack);
    EXPECT_EQ(guitar.GetLook().background, palette::kLightYellow);
    EXPECT_TRUE(guitar.Option(guitar_option::kLightWood));
    guitar.ApplyWoodLook(2);
    EXPECT_EQ(guitar.GetLook().stringColour, palette::kSilver);
    EXPECT_EQ(guitar.GetLook().background, palette::kMaroon);
    EXPECT_FALSE(guitar.Option(guitar_option::kLightWood));
    guitar.ApplyWoodLook(4);
    EXPECT_EQ(guitar.GetLook().background, palette::kBlack);
}

// With FretMin 3, fret 1 loses its position (note 0) but keeps its mark, and fret 3 takes the cell
// from the edge to the first fret line at 32.
TEST_F(GuitarTest, FretsBeforeFretMinHaveNoPositionButKeepTheirMarks) {
    guitar.SetGMark(1, 1, mkRed);
    guitar.SetFretMin(3);
    EXPECT_EQ(At(1, 1).note, 0);
    EXPECT_EQ(guitar.GetGMark(1, 1), mkRed);
    // The first shown fret takes the margin before the first fret line.
    EXPECT_EQ(At(1, 3).cell.left, 0);
    EXPECT_EQ(At(1, 3).cell.right, 32);
}

}  // namespace
}  // namespace kelwise
