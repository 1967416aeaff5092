/*
 * Renders a 150 × 153 staff through StaffPicture, with lines on rows 58, 67, 76, 85 and 94, and
 * checks where dark pixels land. Most tests draw the empty staff first and count only the ink a
 * later drawing adds, so the lines and clef don't mask the notes or texts under test.
 */
#include "views/staff_painter.h"

#include <set>

#include <QBuffer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/test_application.h"

namespace kelwise {
namespace {

// Dark means gray below 128, the same threshold FromBitmap uses to make ink.
bool Ink(const QImage& picture, int x, int y) {
    return qGray(picture.pixel(x, y)) < 128;
}

class StaffPictureTest : public ::testing::Test {
  protected:
    StaffPictureTest() {
        TestApplication();
        staff.SetSize(150, 153);
    }
    QImage Draw() const { return StaffPicture(staff, symbols, QFont("Arial")); }
    TORBStaff staff;
    StaffSymbols symbols;
};

TEST_F(StaffPictureTest, TheSevenSymbolsLoadAtTheirSizes) {
    EXPECT_EQ(symbols.Tag(), 1);
    for (const StaffSymbol symbol :
         {StaffSymbol::WholeNote, StaffSymbol::DSharp, StaffSymbol::Sharp, StaffSymbol::Natural,
          StaffSymbol::Flat, StaffSymbol::Treble, StaffSymbol::Bass}) {
        const QImage& picture = symbols.Get(symbol);
        EXPECT_EQ(picture.width(), SizeOf(symbol).width);
        EXPECT_EQ(picture.height(), SizeOf(symbol).height);
        // Ink and see-through, nothing else.
        int ink = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                ASSERT_TRUE(pixel == qRgba(0, 0, 0, 255) || qAlpha(pixel) == 0);
                ink += qAlpha(pixel) != 0 ? 1 : 0;
            }
        }
        // More than ten ink pixels, so a symbol that came out blank fails.
        EXPECT_GT(ink, 10);
    }
}

TEST_F(StaffPictureTest, BytesThatAreNoSymbolGiveNoPicture) {
    // Empty bytes, and bytes that start like a bitmap header but decode to nothing, both give a
    // null picture.
    EXPECT_TRUE(StaffSymbols::FromBitmap("", {13, 8}).isNull());
    EXPECT_TRUE(StaffSymbols::FromBitmap("BM not a bitmap", {13, 8}).isNull());
    QImage wrongSize(5, 5, QImage::Format_Mono);
    wrongSize.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(wrongSize.save(&buffer, "BMP"));
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // A real 5 × 5 BMP loads when 5 × 5 is expected and is rejected when 13 × 8 is, so only the
    // size check decides the last case.
    EXPECT_FALSE(StaffSymbols::FromBitmap(view, {5, 5}).isNull());
    EXPECT_TRUE(StaffSymbols::FromBitmap(view, {13, 8}).isNull());
}

TEST_F(StaffPictureTest, LinesAndTheTrebleClefAreDrawn) {
    const QImage picture = Draw();
    // x 140 lies right of the clef, and four rows below each line lies inside a space, which must
    // stay blank.
    for (const int y : {58, 67, 76, 85, 94}) {
        EXPECT_TRUE(Ink(picture, 140, y)) << y;
        EXPECT_FALSE(Ink(picture, 140, y + 4)) << y;
    }
    // The clef reaches above and below the staff.
    int inkAbove = 0;
    int inkBelow = 0;
    // Columns 4..26 hold the clef, whose treble glyph starts at row 47; rows 47..57 lie above the
    // top line and 95..107 below the bottom one.
    for (int x = 4; x < 27; ++x) {
        for (int y = 47; y < 58; ++y) {
            inkAbove += Ink(picture, x, y) ? 1 : 0;
        }
        for (int y = 95; y < 108; ++y) {
            inkBelow += Ink(picture, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(inkAbove, 10);
    EXPECT_GT(inkBelow, 10);
}

// The chord C3 E3 G3 C4 E4 as guitar music writes it, an octave higher: C4 on the first ledger
// line below, E4 and G4 on the lowest two lines, C5 in the third space, E5 in the top space.
TEST_F(StaffPictureTest, NoteHeadsOfAChordStandAtTheirRows) {
    staff.Vertical = true;
    const QImage empty = Draw();
    for (const int pitch : {60, 64, 67, 72, 76}) {
        staff.AddNote(pitch, false);
    }
    const QImage chord = Draw();
    // Head centres of C4, E4, G4, C5 and E5 in the 13 columns from x 80 that the chord's heads
    // share.
    const std::set<int> centres = {103, 94, 85, 72, 63};
    std::set<int> inkRows;
    for (int y = 0; y < chord.height(); ++y) {
        for (int x = 80; x < 93; ++x) {
            if (Ink(chord, x, y) && !Ink(empty, x, y)) {
                inkRows.insert(y);
            }
        }
    }
    for (const int centre : centres) {
        // Each head covers the eight rows from centre − 4 to centre + 3, so its top and bottom
        // rows must be inked.
        EXPECT_TRUE(inkRows.count(centre - 4)) << centre;
        EXPECT_TRUE(inkRows.count(centre + 3)) << centre;
    }
    // Every new ink row must lie inside a head; C4's ledger line at row 103 falls within its head
    // rows.
    for (const int row : inkRows) {
        bool inAHead = false;
        for (const int centre : centres) {
            inAHead = inAHead || (row >= centre - 4 && row <= centre + 3);
        }
        EXPECT_TRUE(inAHead) << "ink at row " << row;
    }
    // Middle C's ledger line reaches beyond its head; nothing else has one.
    EXPECT_TRUE(Ink(chord, 77, 103));
    EXPECT_TRUE(Ink(chord, 96, 103));
    // Row 112 would be a second ledger line below and row 49 the first above.
    EXPECT_FALSE(Ink(chord, 77, 112));
    EXPECT_FALSE(Ink(chord, 77, 49));
}

TEST_F(StaffPictureTest, ClearingLeavesTheEmptyStaff) {
    const QImage empty = Draw();
    staff.AddNote(61, true);
    staff.AddLabel("C#");
    EXPECT_NE(Draw(), empty);
    staff.ClearStaff();
    EXPECT_EQ(Draw(), empty);
}

TEST_F(StaffPictureTest, AccidentalsOfAChordDoNotTouch) {
    // Cm7b5 with its flats stacked: Eb4, Gb4, Bb4.
    staff.Vertical = true;
    const QImage empty = Draw();
    TNoteObj note;
    // Steps 37, 39 and 41 with accidental −1 spell Eb4, Gb4 and Bb4, whose flats stand 0, 10 and
    // 20 pixels further left.
    for (const int step : {37, 39, 41}) {
        note.SetStep(step, -1);
        staff.AddNote(note);
    }
    const QImage chord = Draw();
    // Columns left of the heads holding ink of the signs, with a gap between each sign.
    std::vector<bool> inkColumn;
    for (int x = 30; x < 80; ++x) {
        bool ink = false;
        for (int y = 0; y < chord.height(); ++y) {
            ink = ink || (Ink(chord, x, y) && !Ink(empty, x, y));
        }
        inkColumn.push_back(ink);
    }
    int groups = 0;
    for (std::size_t i = 0; i < inkColumn.size(); ++i) {
        // Counts runs of inked columns; three separate runs mean no two flats overlap
        // horizontally.
        groups += inkColumn[i] && (i == 0 || !inkColumn[i - 1]) ? 1 : 0;
    }
    EXPECT_EQ(groups, 3);
}

TEST_F(StaffPictureTest, TextsAreWritten) {
    const QImage empty = Draw();
    // Anchor 8 centres the text above the point, so its ink is sought above row 150 around x 75.
    staff.AddText("Cmaj", 75, 150, 8);
    const QImage labelled = Draw();
    int ink = 0;
    for (int y = 130; y < 150; ++y) {
        for (int x = 50; x < 100; ++x) {
            ink += Ink(labelled, x, y) && !Ink(empty, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 20);
}

}  // namespace
}  // namespace kelwise
