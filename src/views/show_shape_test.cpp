#include "views/show_shape.h"

#include <gtest/gtest.h>

#include "music/mark_descriptor.h"
#include "testing/manual_scheduler.h"
#include "views/guitar.h"

namespace kelwise {
namespace {

class ShowShapeTest : public ::testing::Test {
  protected:
    ShowShapeTest() : guitar(log, clock) {
        guitar.SetSize(1071, 181);
        guitar.SetFretMax(15);
    }
    MarkDescriptor At(int string, int fret) const {
        return MarkDescriptor::Unpack(guitar.GetMarkz(string, fret));
    }
    int MarkedCount() const {
        int n = 0;
        for (int i = 0; i < TVInstrument::kPositionCount; ++i) {
            n += guitar.Position(i).packed != 0 ? 1 : 0;
        }
        return n;
    }
    ErrorLog log;
    ManualScheduler clock;
    TVGuitar guitar;
};

// The E-shape barre at fret 5 (A major): roots on strings 6, 4 and 1.
constexpr const char* kBarre = "022100";
constexpr const char* kBarreFingers = "134211";
constexpr const char* kBarreRoots = "X-X--X";

TEST_F(ShowShapeTest, BarreChordWithFingers) {
    ShowShape(kBarre, kBarreFingers, kBarreRoots, 5, guitar, false, false, shape_label::kFingers);
    EXPECT_EQ(MarkedCount(), 6);
    EXPECT_EQ(At(6, 5), FingerLabelStyle(1, true));
    EXPECT_EQ(At(5, 7), FingerLabelStyle(3, false));
    EXPECT_EQ(At(4, 7), FingerLabelStyle(4, true));
    EXPECT_EQ(At(3, 6), FingerLabelStyle(2, false));
    EXPECT_EQ(At(2, 5), FingerLabelStyle(1, false));
    EXPECT_EQ(At(1, 5), FingerLabelStyle(1, true));
    // No muted-string markers away from the nut.
    EXPECT_EQ(guitar.GetMarkz(6, 0), 0u);
}

TEST_F(ShowShapeTest, ShapeMarksAreWhatShowShapePutsAndLeaveTheGuitarAlone) {
    guitar.SetMarkz(2, 3, FingerLabelStyle(2, false).Pack());
    const auto marks =
        ShapeMarks("-32010", "-32-1-", "-X--X-", 0, guitar, false, shape_label::kNotes, "maj");
    EXPECT_EQ(guitar.GetMarkz(2, 3), FingerLabelStyle(2, false).Pack());
    EXPECT_EQ(MarkedCount(), 1);
    ShowShape("-32010", "-32-1-", "-X--X-", 0, guitar, false, false, shape_label::kNotes, "maj");
    int shown = 0;
    for (int i = 0; i < TVInstrument::kPositionCount; ++i) {
        EXPECT_EQ(marks[static_cast<std::size_t>(i)], guitar.Position(i).packed) << i;
        shown += marks[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
    }
    EXPECT_EQ(shown, 6);  // five strings and the muted one
}

TEST_F(ShowShapeTest, EachLabelMode) {
    struct Case {
        int mode;
        MarkDescriptor string3;  // C# at fret 6, the major third
        MarkDescriptor string1;  // A at fret 5, a root
    };
    MarkDescriptor plain3 = ChordToneStyle(false), plain1 = ChordToneStyle(true);
    plain3.kind = plain1.kind = label::kSymbol;
    const Case cases[] = {
        {shape_label::kPlain, plain3, plain1},
        {shape_label::kHidden, ChordToneStyle(false), ChordToneStyle(true)},
        {shape_label::kDegrees, DegreeLabelStyle(4, false), DegreeLabelStyle(0, true)},
        {shape_label::kNotes, NoteLabelStyle(61, true, false), NoteLabelStyle(69, true, true)},
        // An unknown mode labels like plain markers.
        {7, plain3, plain1},
    };
    for (const Case& c : cases) {
        ShowShape(kBarre, kBarreFingers, kBarreRoots, 5, guitar, true, false, c.mode);
        EXPECT_EQ(At(3, 6), c.string3) << c.mode;
        EXPECT_EQ(At(1, 5), c.string1) << c.mode;
        EXPECT_EQ(MarkedCount(), 6) << c.mode;
    }
}

TEST_F(ShowShapeTest, NoteNamesAreSpelledFromTheRootByTheChordType) {
    // A major named with flats still has C# as its third, never Db.
    ShowShape(kBarre, kBarreFingers, kBarreRoots, 5, guitar, false, false, shape_label::kNotes,
              "maj");
    EXPECT_EQ(LabelText(guitar.GetMarkz(3, 6), Notation::English), "C#");
    EXPECT_EQ(LabelText(guitar.GetMarkz(6, 5), Notation::English), "A");
    // C dim7 (string 5 at fret 3): the double-flat seventh on string 3, in German as well.
    ShowShape("-1202-", "-2314-", "-X----", 2, guitar, false, false, shape_label::kNotes, "dim7");
    EXPECT_EQ(LabelText(guitar.GetMarkz(3, 2), Notation::English), "Bbb");
    TVGuitar::Look look = guitar.GetLook();
    look.notation = Notation::German;
    guitar.SetLook(look);
    ShowShape("-1202-", "-2314-", "-X----", 2, guitar, false, false, shape_label::kNotes, "dim7");
    EXPECT_EQ(LabelText(guitar.GetMarkz(3, 2), Notation::German), "Hbb");
    EXPECT_EQ(LabelText(guitar.GetMarkz(2, 4), Notation::German), "Eb");
}

TEST_F(ShowShapeTest, OpenChordWithMutedString) {
    // Open C: string 6 muted, roots on strings 5 and 2, strings 3 and 1 open.
    ShowShape("-32010", "-32-1-", "-X--X-", 0, guitar, false, false, shape_label::kFingers);
    EXPECT_EQ(At(6, 0), MutedStringStyle());
    EXPECT_EQ(At(5, 3), FingerLabelStyle(3, true));
    EXPECT_EQ(At(3, 0), OpenStringStyle());
    EXPECT_EQ(At(1, 0), OpenStringStyle());
    // From mode 2 on, open strings carry the chord-tone marker and its label.
    ShowShape("-32010", "-32-1-", "-X--X-", 0, guitar, false, false, shape_label::kDegrees);
    EXPECT_EQ(At(3, 0), DegreeLabelStyle(7, false));
    EXPECT_EQ(At(1, 0), DegreeLabelStyle(4, false));
    EXPECT_EQ(At(6, 0), MutedStringStyle());
}

TEST_F(ShowShapeTest, HighlightRingsTheOtherPositionsOfEachChordTone) {
    ShowShape(kBarre, kBarreFingers, kBarreRoots, 5, guitar, false, true, shape_label::kFingers);
    // A (a root) at string 3 fret 2 gets a yellow ring, E (the fifth) at string 2 fret 5... is
    // played; E at string 4 fret 2 gets a white one.
    MarkDescriptor rootRing = ChordToneStyle(true);
    rootRing.fillColour = fill::kNone;
    rootRing.outlineColour = outline::kYellow;
    rootRing.kind = label::kSymbol;
    MarkDescriptor toneRing = ChordToneStyle(false);
    toneRing.fillColour = fill::kNone;
    toneRing.outlineColour = outline::kWhite;
    toneRing.kind = label::kSymbol;
    EXPECT_EQ(At(3, 2), rootRing);
    EXPECT_EQ(At(4, 2), toneRing);
    EXPECT_EQ(At(6, 5), FingerLabelStyle(1, true));  // played positions keep their marker
    EXPECT_EQ(guitar.GetMarkz(3, 3), 0u);            // A# is no chord tone
    // In other modes the rings are placed but stay invisible (label kind 0).
    ShowShape(kBarre, kBarreFingers, kBarreRoots, 5, guitar, false, true, shape_label::kNotes);
    rootRing.kind = label::kNone;
    EXPECT_EQ(At(3, 2), rootRing);
}

TEST_F(ShowShapeTest, ClearsThePreviousShape) {
    ShowShape(kBarre, kBarreFingers, kBarreRoots, 5, guitar, false, false, shape_label::kFingers);
    ShowShape("x02220", "-0123-", "-X----", 0, guitar, false, false, shape_label::kPlain);
    EXPECT_EQ(guitar.GetMarkz(6, 5), 0u);
    // "x" is no digit and no "-": the string is unplayed but gets no muted marker.
    EXPECT_EQ(guitar.GetMarkz(6, 0), 0u);
    EXPECT_EQ(At(5, 0), OpenStringStyle());
}

TEST_F(ShowShapeTest, BadInputIsIgnored) {
    ShowShape("", "", "", 0, guitar, false, true, shape_label::kFingers);
    EXPECT_EQ(MarkedCount(), 6);  // every string muted
    ShowShape("99", "??", "XX", 40, guitar, false, false, shape_label::kNotes);
    EXPECT_EQ(MarkedCount(), 0);  // frets beyond the board
    ShowShape("022100", "1", "X", -3, guitar, false, false, shape_label::kDegrees);
    EXPECT_EQ(guitar.GetMarkz(6, 0), 0u);
    ShowShape(std::string_view("0\0"
                               "2\xff"
                               "22",
                               6),
              "\x01\x02", "X\0X", 2, guitar, true, true, 99);
    EXPECT_NE(guitar.GetMarkz(6, 2), 0u);  // the digits that are there are played
    EXPECT_EQ(guitar.GetMarkz(5, 2), 0u);
}

}  // namespace
}  // namespace kelwise
