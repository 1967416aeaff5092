/*
 * Checks the big chord diagram by its pixels and its geometry in each orientation: where lines,
 * cells and dots lie, how dots, finger numbers, captions and the position number look, how a
 * picture name sets orientation and captions, and where the pointer hits a cell. The fixture
 * paints a record in two ways. Paint drives BigDiagramPainter directly with a chosen orientation,
 * and Draw goes through DrawBigDiagram with user_ as the defaults. The repaint test uses both
 * painters on one picture, and a full paint of the edited chord is the reference.
 */
#include "chords/big_diagram.h"
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <functional>

#include "chords/chord_editing.h"
#include "chords/chord_test_support.h"
#include "chords/picture_test_support.h"

namespace kelwise {
namespace {

// The exact colour expected on grid lines and inside dots; white is checked with IsWhite or
// qRgb(255, 255, 255).
const QRgb kBlack = qRgb(0, 0, 0);

// The three flags in the order the BigDiagramGeometry constructor takes them.
struct Orientation {
    bool vertical;
    bool leftHanded;
    bool headstockRight;
};
// Vertical with headstock right is not in this list; the geometry test shows that it lays out the
// same as plain vertical.
constexpr Orientation kOrientations[] = {
    {true, false, false}, {true, true, false},  {false, false, false},
    {false, true, false}, {false, false, true}, {false, true, true},
};

// A label for SCOPED_TRACE, for example {false, true, true} gives "horizontal lefty headstock
// right".
std::string Describe(const Orientation& o) {
    return std::string(o.vertical ? "vertical" : "horizontal") + (o.leftHanded ? " lefty" : "") +
           (o.headstockRight ? " headstock right" : "");
}

class BigDiagram : public ::testing::Test {
  protected:
    // Runs before every fixture test, so each painting test starts after PictureTestApplication.
    void SetUp() override { PictureTestApplication(); }

    // Paints all four layers into a fresh image the size of the geometry; captions default to on
    // and the position number to off, the state PaintChanges expects.
    static QImage Paint(const Orientation& o, const TDAXChord& chord, bool fretNumber = false,
                        bool captions = true) {
        const BigDiagramGeometry geometry(o.vertical, o.leftHanded, o.headstockRight);
        // The image is not filled here; the white background of the grid layer covers every pixel,
        // and the checks for white depend on that.
        QImage picture(geometry.Size(), QImage::Format_RGB32);
        QPainter painter(&picture);
        BigDiagramPainter(geometry).PaintChord(painter, chord, fretNumber, captions);
        return picture;
    }

    // Goes through name parsing, so orientation keys the name leaves out come from user_.
    QImage Draw(const std::string& name) const { return DrawBigDiagram(name, user_); }
    // Edits of `start` in every orientation, each repainted cell by cell and in full.
    static void ExpectRepaintsMatch(const TDAXChord& start);

    // Default settings, changed partway through NamesChooseTheOrientationAndTheCaptions to test
    // the fallback.
    DiagramSettings user_;
};

// Strings lie at 18k + 2, from 20 to 110, and lefty swaps their sides. The nut is at 10 and the
// last fret line at 115, with column centres 21 to 105. With headstock right every along-value is
// mirrored as 163 − v: the nut 10 becomes 153, column 0 at 21 becomes 142, and 115 becomes 48.
TEST_F(BigDiagram, GeometryOfEveryOrientation) {
    struct Case {
        Orientation o;
        QSize size;
        int string6, string1, column0, column4, nut, lastFret;
    };
    const Case cases[] = {
        {{true, false, false}, {133, 165}, 20, 110, 21, 105, 10, 115},
        {{true, true, false}, {133, 165}, 110, 20, 21, 105, 10, 115},
        {{true, false, true}, {133, 165}, 20, 110, 21, 105, 10, 115},
        {{false, false, false}, {165, 133}, 110, 20, 21, 105, 10, 115},
        {{false, true, false}, {165, 133}, 20, 110, 21, 105, 10, 115},
        {{false, false, true}, {165, 133}, 20, 110, 142, 58, 153, 48},
        {{false, true, true}, {165, 133}, 110, 20, 142, 58, 153, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.o));
        const BigDiagramGeometry g(c.o.vertical, c.o.leftHanded, c.o.headstockRight);
        EXPECT_EQ(g.Size(), c.size);
        EXPECT_EQ(g.StringAt(6), c.string6);
        EXPECT_EQ(g.StringAt(1), c.string1);
        // Neighbouring strings are 18 pixels apart in every orientation, whichever side string 1
        // is on.
        EXPECT_EQ(std::abs(g.StringAt(2) - g.StringAt(3)), 18);
        EXPECT_EQ(g.ColumnAt(0), c.column0);
        EXPECT_EQ(g.ColumnAt(4), c.column4);
        EXPECT_EQ(g.FretLineAt(0), c.nut);
        EXPECT_EQ(g.FretLineAt(5), c.lastFret);
        // The along-coordinate is y when vertical and x when horizontal.
        const QPoint centre = g.CellCentre(6, 4);
        EXPECT_EQ(centre,
                  c.o.vertical ? QPoint(c.string6, c.column4) : QPoint(c.column4, c.string6));
    }
}

TEST_F(BigDiagram, GridLinesEndWhereTheyShould) {
    const TDAXChord empty;
    for (const Orientation& o : kOrientations) {
        SCOPED_TRACE(Describe(o));
        const QImage picture = Paint(o, empty);
        const BigDiagramGeometry g(o.vertical, o.leftHanded, o.headstockRight);
        // Maps (along, across) to a pixel, so one set of checks covers both axes.
        const auto at = [&](int along, int across) {
            return o.vertical ? picture.pixel(across, along) : picture.pixel(along, across);
        };
        // Each fret line runs exactly from the outer string at 20 to the one at 110, with white
        // one pixel beyond.
        for (int i = 0; i <= 5; ++i) {
            const int fret = g.FretLineAt(i);
            EXPECT_EQ(at(fret, 20), kBlack) << i;
            EXPECT_EQ(at(fret, 110), kBlack) << i;
            EXPECT_EQ(at(fret, 19), qRgb(255, 255, 255)) << i;
            EXPECT_EQ(at(fret, 111), qRgb(255, 255, 255)) << i;
        }
        // Strings run from 10 to 120, 5 pixels past the last fret line; with headstock right this
        // mirrors to 43..153.
        const int from = o.vertical || !o.headstockRight ? 10 : 43;
        const int to = o.vertical || !o.headstockRight ? 120 : 153;
        for (int k = 1; k <= 6; ++k) {
            // Computed from the string position rule and not from StringAt, because all six
            // positions are the same set in any orientation.
            const int string = 18 * k + 2;
            EXPECT_EQ(at(from, string), kBlack) << k;
            EXPECT_EQ(at(to, string), kBlack) << k;
            EXPECT_EQ(at(from - 1, string), qRgb(255, 255, 255)) << k;
            EXPECT_EQ(at(to + 1, string), qRgb(255, 255, 255)) << k;
        }
    }
}

TEST_F(BigDiagram, RootNotesAreRoundedSquaresOtherNotesDiscsEachInAWhiteBox) {
    // A minor seventh: root A on string 5, the others not roots.
    const TDAXChord chord = ChordFromText("Name=m7;Chord=-02010;Finger=-13121;Root=9;Fret=5;");
    // No captions, so only the dots are beside the strings.
    const Orientation vertical{true, false, false};
    const QImage picture = Paint(vertical, chord, false, false);
    const BigDiagramGeometry g(true, false, false);
    const QPoint root = g.CellCentre(5, 0);
    const QPoint other = g.CellCentre(3, 0);
    for (QPoint c : {root, other}) {
        // Two pixels diagonally off centre lie inside both the square and the disc.
        EXPECT_EQ(picture.pixel(c + QPoint(-2, 2)), kBlack);
        // Opposite corners of the 15 × 15 box, ±7 from the centre, stay white.
        EXPECT_TRUE(IsWhite(picture, c.x() - 7, c.y() - 7));
        EXPECT_TRUE(IsWhite(picture, c.x() + 7, c.y() + 7));
        // A shaded rim: the outermost pixel on each side is grey, not black.
        for (QPoint edge : {QPoint(-7, 0), QPoint(7, 0), QPoint(0, -7), QPoint(0, 7)}) {
            const QRgb p = picture.pixel(c + edge);
            EXPECT_TRUE(p == qRgb(80, 80, 80) || p == qRgb(144, 144, 144))
                << edge.x() << "," << edge.y();
        }
    }
    // Near the corners the square is filled and the disc is not.
    EXPECT_FALSE(IsWhite(picture, root.x() - 6, root.y() - 6));
    EXPECT_TRUE(IsWhite(picture, other.x() - 6, other.y() - 6));
    EXPECT_FALSE(IsWhite(picture, root.x() + 6, root.y() + 6));
    EXPECT_TRUE(IsWhite(picture, other.x() + 6, other.y() + 6));
    // The box interrupts nothing but the string through it: a fret line is never inside.
    EXPECT_EQ(picture.pixel(root.x() - 7, g.FretLineAt(0)), kBlack);
}

TEST_F(BigDiagram, FingerNumbersAreWhiteInTheDots) {
    const Orientation o{false, false, false};
    const BigDiagramGeometry g(false, false, false);
    // A single note on string 5, column 0, with and without a finger; only the finger number
    // differs.
    const QImage fingered =
        Paint(o, ChordFromText("Name=x;Chord=-0----;Finger=-1----;Root=9;Fret=5;"));
    const QImage bare = Paint(o, ChordFromText("Name=x;Chord=-0----;Root=9;Fret=5;"));
    const QPoint c = g.CellCentre(5, 0);
    int white = 0;
    for (int y = -3; y <= 3; ++y) {
        for (int x = -3; x <= 3; ++x) {
            // Without a finger the 7 × 7 core of the dot is solid black; with one, at least 9 of
            // its 49 pixels turn white.
            EXPECT_EQ(bare.pixel(c.x() + x, c.y() + y), kBlack);
            white += IsWhite(fingered, c.x() + x, c.y() + y) ? 1 : 0;
        }
    }
    EXPECT_GE(white, 9);
    EXPECT_TRUE(IsWhite(fingered, c.x(), c.y() - 3));  // the top of the "1"
}

// At position 0 the barre's column is the open strings: a ring before the nut, no finger, and
// every other note one fret space nearer the nut.
TEST_F(BigDiagram, AtPositionZeroTheBarreColumnIsOpenStrings) {
    // Strings read from 6 to 1: the 0s on strings 5, 3 and 1 are the open strings, the 1 on string
    // 2 falls in the first fret space, and the 2 on string 4 falls in the second.
    const char* const records[] = {
        "Name=m7;Chord=-02010;Finger=-13121;Root=9;Fret=0;",  // a movable A minor 7 at fret 0
        "Name=m7;Nut=1;Chord=-02010;Finger=-02010;Root=9;",   // the same as an open chord
    };
    const TDAXChord moved = ChordFromText(records[0]);
    // Fret=5 is appended after Fret=0, and the last check expects the shape at fret 5, so the
    // later key is the one used.
    const QImage atFive =
        Paint({true, false, false}, ChordFromText(std::string(records[0]) + "Fret=5;"));
    for (const char* record : records) {
        for (const Orientation& o : kOrientations) {
            SCOPED_TRACE(std::string(record) + " " + Describe(o));
            const QImage picture = Paint(o, ChordFromText(record), false, false);
            const BigDiagramGeometry g(o.vertical, o.leftHanded, o.headstockRight);
            const int nut = g.FretLineAt(0);
            // Only a horizontal picture with headstock right has its nut on the right at 153, so
            // the space before it lies at larger x.
            const bool mirrored = !o.vertical && o.headstockRight;
            // Ink between the nut and the picture's edge on the open strings 5, 3 and 1 only.
            for (int s = 1; s <= 6; ++s) {
                int ink = 0;
                // Scans the 9 pixels between the nut and the picture's edge, 4 to either side of
                // the string.
                for (int d = 1; d <= 9; ++d) {
                    for (int across = -4; across <= 4; ++across) {
                        const int along = mirrored ? nut + d : nut - d;
                        const QPoint p = o.vertical ? QPoint(g.StringAt(s) + across, along)
                                                    : QPoint(along, g.StringAt(s) + across);
                        ink += IsWhite(picture, p.x(), p.y()) ? 0 : 1;
                    }
                }
                EXPECT_EQ(ink > 0, s == 5 || s == 3 || s == 1) << "string " << s;
            }
            // The first fret space holds string 2's note (fret 1), nothing on the open strings.
            for (int s : {5, 3, 1}) {
                const QPoint c = g.CellCentre(s, 0);
                // Open strings have nothing in the first fret space; the ring before the nut is
                // their only mark.
                EXPECT_TRUE(IsWhite(picture, c.x() + 3, c.y() + 3)) << "string " << s;
            }
            // Beside the finger numbers, inside the dots.
            EXPECT_EQ(picture.pixel(g.CellCentre(2, 0) + QPoint(-5, 0)), kBlack);
            EXPECT_EQ(picture.pixel(g.CellCentre(4, 1) + QPoint(-5, 0)), kBlack);
        }
    }
    // Of the barre's fingers only those on fretted notes are left: 3 and 2, none in a ring.
    const QImage moved0 = Paint({true, false, false}, moved, false, false);
    const BigDiagramGeometry g(true, false, false);
    // Counts white pixels in the 7 × 7 core of a dot; 9 or more means a finger number is drawn
    // there.
    const auto whiteIn = [](const QImage& picture, QPoint c) {
        int white = 0;
        for (int y = -3; y <= 3; ++y) {
            for (int x = -3; x <= 3; ++x) {
                white += IsWhite(picture, c.x() + x, c.y() + y) ? 1 : 0;
            }
        }
        return white;
    };
    EXPECT_GE(whiteIn(moved0, g.CellCentre(2, 0)), 9);
    EXPECT_GE(whiteIn(moved0, g.CellCentre(4, 1)), 9);
    // At fret 5 the same shape keeps its barre in the first space, with its fingers.
    EXPECT_GE(whiteIn(atFive, g.CellCentre(5, 0)), 9);
}

TEST_F(BigDiagram, CaptionsBesideTheStringsSplitOnTwoLinesOnlyWhenVertical) {
    // String 2 of this A minor seventh carries the minor third, "m3/+9"; string 4 the fifth.
    const TDAXChord chord = ChordFromText("Name=m7;Chord=-02010;Finger=-13121;Root=9;Fret=5;");
    {
        // Vertical captions lie below the grid, in rows 121..164, centred on their string.
        const QImage picture = Paint({true, false, false}, chord);
        const BigDiagramGeometry g(true, false, false);
        const QRect third = InkBox(picture, QRect(g.StringAt(2) - 10, 121, 21, 44));
        const QRect fifth = InkBox(picture, QRect(g.StringAt(4) - 10, 121, 21, 44));
        ASSERT_FALSE(third.isEmpty());
        ASSERT_FALSE(fifth.isEmpty());
        EXPECT_GE(fifth.top(), 121);
        // The minor third's two-line caption is more than half again as tall as the fifth's
        // one-line caption.
        EXPECT_GT(third.height(), fifth.height() * 3 / 2);
        EXPECT_NEAR((third.left() + third.right()) / 2.0, g.StringAt(2), 2);
        // String 6 is unplayed, and its caption area is empty.
        EXPECT_TRUE(InkBox(picture, QRect(g.StringAt(6) - 8, 121, 17, 44)).isEmpty());
    }
    {
        // Horizontal captions lie right of the grid on one line, so the longer caption is wider
        // rather than taller.
        const QImage picture = Paint({false, false, false}, chord);
        const BigDiagramGeometry g(false, false, false);
        const QRect third = InkBox(picture, QRect(121, g.StringAt(2) - 9, 44, 19));
        const QRect fifth = InkBox(picture, QRect(121, g.StringAt(4) - 9, 44, 19));
        EXPECT_GE(third.left(), 122);
        EXPECT_LE(third.height(), fifth.height() + 2);
        EXPECT_GT(third.width(), fifth.width() * 2);
        EXPECT_NEAR((third.top() + third.bottom()) / 2.0, g.StringAt(2), 2);
    }
    {
        // With headstock right the captions move to the left edge, x 0..42, before the mirrored
        // nut at 153.
        const QImage picture = Paint({false, false, true}, chord);
        const BigDiagramGeometry g(false, false, true);
        const QRect third = InkBox(picture, QRect(0, g.StringAt(2) - 9, 43, 19));
        EXPECT_FALSE(third.isEmpty());
        EXPECT_LE(third.right(), 42);
        EXPECT_GT(third.width(), 20);
    }
    // Without captions nothing is written beside the grid.
    const QImage none = Paint({true, false, false}, chord, false, false);
    EXPECT_TRUE(InkBox(none, QRect(0, 121, 133, 44)).isEmpty());
}

TEST_F(BigDiagram, FretNumberOnlyOnRequestAndClearOfAnOpenEdgeString) {
    struct Case {
        const char* name;
        QRect area;
    };
    // In vertical cases string 1 is at x 110, next to where the number goes; in horizontal cases
    // the bottom string is string 6, at y 110.
    const Case cases[] = {
        // Vertical: beside the first column, further right when string 1 sits there.
        {"BIGCHORD?Chord=02210-;Root=4;Fret=8;Vert=1;ShowFretNo=1", {115, 14, 6, 14}},
        {"BIGCHORD?Chord=022100;Root=4;Fret=8;Vert=1;ShowFretNo=1", {121, 14, 12, 14}},
        {"BIGCHORD?Chord=022100;Root=4;Fret=24;Vert=1;ShowFretNo=1", {115, 14, 18, 14}},
        // Horizontal: under the first column, lower when the bottom string sits there.
        {"BIGCHORD?Chord=-22100;Root=4;Fret=8;ShowFretNo=1", {14, 115, 15, 3}},
        {"BIGCHORD?Chord=022100;Root=4;Fret=8;ShowFretNo=1", {14, 118, 15, 15}},
        {"BIGCHORD?Chord=022100;Root=4;Fret=8;HeadstockRight=1;ShowFretNo=1", {137, 115, 15, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        const QImage with = Draw(name + ";NoDegrees=1");
        // Both pictures drop the captions with NoDegrees=1, and only the number differs; the name
        // is cut at ";ShowFretNo".
        const QImage without = Draw(name.substr(0, name.find(";ShowFretNo")) + ";NoDegrees=1");
        const QRect ink = DifferenceBox(with, without);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(c.area.contains(ink.topLeft())) << ink.x() << "," << ink.y();
        EXPECT_LE(ink.right(), with.width() - 1);
    }
    // The request is the exact text.
    EXPECT_EQ(Draw("BIGCHORD?Chord=022100;Root=4;Fret=8;showfretno=1"),
              Draw("BIGCHORD?Chord=022100;Root=4;Fret=8"));
    // At position 0 the open strings show where the shape lies: no "0".
    EXPECT_EQ(Draw("BIGCHORD?Chord=022100;Root=4;Fret=0;ShowFretNo=1"),
              Draw("BIGCHORD?Chord=022100;Root=4;Fret=0"));
}

TEST_F(BigDiagram, NamesChooseTheOrientationAndTheCaptions) {
    // Vert, NoDegrees and Nut in the name set the orientation, the captions and the open-position
    // flag, whatever user_ holds.
    const QImage plain = Draw(
        "BIGCHORD?Chord=-0212-;Finger=-1324-;Root=9;Fret=1;Vert=1;"
        "NoDegrees=1;Nut=0;");
    EXPECT_EQ(plain.size(), QSize(133, 165));
    // Nothing outside the grid and its dots: no captions, no fret number.
    EXPECT_TRUE(InkBox(plain, QRect(0, 121, 133, 44)).isEmpty());
    // Checks the column right of the grid, where a vertical position number would go.
    EXPECT_TRUE(InkBox(plain, QRect(118, 0, 15, 121)).isEmpty());

    // Without Vert the orientation follows user_; an explicit Vert=0 overrides it.
    user_.vertical = true;
    EXPECT_EQ(Draw("BIGCHORD?Chord=-0212-").size(), QSize(133, 165));
    EXPECT_EQ(Draw("BIGCHORD?Chord=-0212-;Vert=0").size(), QSize(165, 133));
    user_.vertical = false;
    // Lefty follows user_ in the same way, and the result is pixel-equal to a direct Paint.
    user_.leftHanded = true;
    EXPECT_EQ(Draw("BIGCHORD?Chord=-0212-;Root=9"),
              Paint({false, true, false}, ChordFromText("Chord=-0212-;Root=9")));
    EXPECT_EQ(Draw("BIGCHORD?Chord=-0212-;Root=9;Lefty=0"),
              Paint({false, false, false}, ChordFromText("Chord=-0212-;Root=9")));
    // No record at all: the bare grid.
    EXPECT_EQ(Draw("BIGCHORD"), Paint({false, true, false}, TDAXChord{}));
}

// The editor's partial repaint must leave exactly the picture a full paint gives, also at
// position 0 where the open strings have their own mark.
TEST_F(BigDiagram, RepaintingOnlyTheChangedCellsGivesTheFullPicture) {
    // Fret 5 and fret 0, so the open-string rings and the shifted dots at position 0 are repainted
    // too.
    for (const char* record : {"Name=m7;Chord=-02010;Finger=-13121;Root=9;Fret=5;",
                               "Name=m7;Chord=-02010;Finger=-13121;Root=9;Fret=0;"}) {
        SCOPED_TRACE(record);
        ExpectRepaintsMatch(ChordFromText(record));
    }
}

// For each orientation and each edit, paints `start` in full and brings it up to date with
// PaintChanges. The result must equal a full paint of the edited chord, pixel for pixel.
void BigDiagram::ExpectRepaintsMatch(const TDAXChord& start) {
    using Edit = std::function<void(TDAXChord&)>;
    // Clears a whole string (0-based index s − 1) and then sets one mark and finger, so the string
    // holds one note only.
    const auto set = [](TDAXChord& c, int s, int column, int mark, int finger) {
        At(c.Marks, s - 1) = {};
        At(c.Fingers, s - 1) = {};
        At(At(c.Marks, s - 1), column) = mark;
        At(At(c.Fingers, s - 1), column) = finger;
    };
    const std::pair<const char*, Edit> edits[] = {
        {"add a note", [&](TDAXChord& c) { set(c, 6, 0, 1, 0); }},
        {"remove a note",
         [](TDAXChord& c) {
             // Index 4 is string 5, the root A in both records.
             c.Marks[4] = {};
             c.Fingers[4] = {};
         }},
        {"change a finger", [](TDAXChord& c) { c.Fingers[1][1] = 4; }},
        {"move a note", [&](TDAXChord& c) { set(c, 3, 3, 1, 2); }},
        {"change the root", [](TDAXChord& c) { c.Root = 4; }},
        {"clear everything",
         [](TDAXChord& c) {
             c.Marks = {};
             c.Fingers = {};
         }},
    };
    for (const Orientation& o : kOrientations) {
        for (const auto& [what, edit] : edits) {
            SCOPED_TRACE(Describe(o) + ": " + what);
            TDAXChord after = start;
            edit(after);
            const BigDiagramGeometry geometry(o.vertical, o.leftHanded, o.headstockRight);
            const BigDiagramPainter painter(geometry);
            QImage picture = Paint(o, start);
            {
                // The braces end the QPainter before the picture is compared.
                QPainter p(&picture);
                painter.PaintChanges(p, start, after);
            }
            EXPECT_EQ(picture, Paint(o, after));
        }
    }
}

// A point counts only within 7 pixels of both a string and a column centre. Strings are 18 apart
// and columns 21 apart, so there are dead gaps between cells, and 8 pixels along from column 0
// already misses.
TEST_F(BigDiagram, CellUnderAPointerWithinSevenPixelsOfStringAndColumn) {
    for (const Orientation& o : kOrientations) {
        SCOPED_TRACE(Describe(o));
        const BigDiagramGeometry g(o.vertical, o.leftHanded, o.headstockRight);
        for (int s = 1; s <= 6; ++s) {
            for (int c = 0; c < 5; ++c) {
                const QPoint centre = g.CellCentre(s, c);
                EXPECT_EQ(g.CellAt(centre), (DiagramCell{s, c}));
                EXPECT_EQ(g.CellAt(centre + QPoint(7, -7)), (DiagramCell{s, c}));
                EXPECT_EQ(g.CellAt(centre + QPoint(-7, 7)), (DiagramCell{s, c}));
            }
        }
        const QPoint first = g.CellCentre(1, 0);
        // Along is +y when vertical, and toward smaller x with headstock right, because columns
        // are mirrored there.
        const QPoint along = o.vertical ? QPoint(0, 8) : QPoint(o.headstockRight ? -8 : 8, 0);
        EXPECT_EQ(g.CellAt(first + along), std::nullopt);
        EXPECT_EQ(g.CellAt(QPoint(0, 0)), std::nullopt);
        EXPECT_EQ(g.CellAt(QPoint(200, 200)), std::nullopt);
    }
}

// The editor's clicks, at the pixels the geometry gives: Ctrl on string 5 in column 3 names C
// as the root, then a click on string 1 in column 0 adds the high E. The same chord comes out in
// every orientation.
TEST(BigDiagramClicks, TheSameCellsInEveryOrientation) {
    struct Case {
        Orientation orientation;
        QPoint string5Column3;
        QPoint string1Column0;
    };
    // Points near each cell in each orientation; the clicks below add ±6 on each axis, inside the
    // 7-pixel reach.
    const Case cases[] = {
        {{true, false, false}, {38, 86}, {110, 21}},  {{true, true, false}, {92, 86}, {20, 21}},
        {{false, false, false}, {86, 92}, {21, 20}},  {{false, true, false}, {86, 38}, {21, 110}},
        {{false, false, true}, {77, 38}, {142, 110}}, {{false, true, true}, {77, 92}, {142, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.orientation));
        const BigDiagramGeometry g(c.orientation.vertical, c.orientation.leftHanded,
                                   c.orientation.headstockRight);
        TDAXChord chord;
        for (const auto& [point, ctrl] : {std::pair{c.string5Column3 + QPoint(6, -6), true},
                                          std::pair{c.string1Column0 + QPoint(-6, 6), false}}) {
            const std::optional<DiagramCell> cell = g.CellAt(point);
            ASSERT_TRUE(cell.has_value());
            // The Ctrl flag is the fourth field, true only for the first click on string 5.
            ApplyEditorClick(chord, {cell->string, cell->column, false, ctrl});
        }
        // Strings read 6 to 1: column 3 on string 5 and column 0 on string 1, the rest unplayed.
        EXPECT_EQ(chord.FretString(), "-3---0");
        EXPECT_EQ(chord.Root, 0);
        // A diagonal step of 8 is past the 7-pixel reach on both axes.
        EXPECT_EQ(g.CellAt(c.string1Column0 + QPoint(8, 8)), std::nullopt);
    }
}

}  // namespace
}  // namespace kelwise
