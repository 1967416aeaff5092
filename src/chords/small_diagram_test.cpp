/*
 * Tests SmallDiagrams at scale 1 by reading pixels. It covers the four cached grids, dots, half
 * dots and crosses in each orientation and hand, the placement of the label and position number,
 * colour keys, level dashes, and the crop when no label is named. Expected coordinates follow the
 * layout: right-handed and horizontal with the nut on the left, string s lies on row (s - 1) × 8 +
 * 4 and fret column d is centred at x = 10d + 5. The other orientations mirror these. Every test
 * runs through the fixture, which creates the application object before text is drawn.
 */
#include "chords/small_diagram.h"

#include <gtest/gtest.h>

#include <set>

#include "chords/picture_test_support.h"

namespace kelwise {
namespace {

const QRgb kBlack = qRgb(0, 0, 0);

class SmallDiagram : public ::testing::Test {
  protected:
    // The grids built when the fixture is constructed need no fonts; only Draw sets text, so
    // creating the application here is early enough.
    void SetUp() override { PictureTestApplication(); }

    // Always scale 1, so each picture starts from a copy of a cached grid.
    QImage Draw(const std::string& name) const { return diagrams_.Draw(name, user_); }

    SmallDiagrams diagrams_;
    DiagramSettings user_;
};

TEST_F(SmallDiagram, GridsHaveTheNutFiveFretsAndSixStrings) {
    struct Case {
        bool vertical;
        bool headstockRight;
        QSize size;
    };
    for (const Case& c : {Case{false, false, {55, 72}}, Case{false, true, {55, 72}},
                          Case{true, false, {57, 79}}, Case{true, true, {57, 79}}}) {
        SCOPED_TRACE(testing::Message() << c.vertical << c.headstockRight);
        const QImage grid = diagrams_.Grid(c.vertical, c.headstockRight);
        EXPECT_EQ(grid.size(), c.size);
        EXPECT_EQ(grid.format(), QImage::Format_RGB16);
        // (along the strings, across them) in picture coordinates.
        const auto at = [&](int along, int across) {
            return c.vertical ? grid.pixel(across, along) : grid.pixel(along, across);
        };
        for (int i = 0; i <= 5; ++i) {
            // Fret lines run across the strings from 4 to 44; with the headstock right they move
            // to x = 54 - 10i.
            const int fret = c.vertical || !c.headstockRight ? 10 * i : 54 - 10 * i;
            EXPECT_EQ(at(fret, 4), kBlack) << "fret " << i;
            EXPECT_EQ(at(fret, 44), kBlack) << "fret " << i;
            // Across positions 3 and 45 lie just past the fret lines' ends.
            EXPECT_EQ(at(fret, 3), qRgb(255, 255, 255)) << "fret " << i;
            EXPECT_EQ(at(fret, 45), qRgb(255, 255, 255)) << "fret " << i;
            const int string = 4 + 8 * i;
            EXPECT_EQ(at(0, string), kBlack) << "string " << i;
            EXPECT_EQ(at(54, string), kBlack) << "string " << i;
            // Half-way along the first fret space, one pixel past string i, is white.
            EXPECT_EQ(at(c.vertical || !c.headstockRight ? 5 : 49, string + 1),
                      qRgb(255, 255, 255));
        }
        if (c.vertical) {
            // String lines end at 54, so row 55 is clear.
            EXPECT_TRUE(IsWhite(grid, 4, 55));
        }
    }
}

// Pixels of a 5 × 5 dot around (x, y): the four corners are set for root notes only.
void ExpectDot(const QImage& picture, int x, int y, bool root, QRgb ink = kBlack) {
    SCOPED_TRACE(testing::Message() << "dot at " << x << "," << y);
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            // At scale 1 a dot is a 5 × 5 square, and a non-root dot leaves its four corners
            // white.
            const bool corner = std::abs(dx) == 2 && std::abs(dy) == 2;
            if (corner && !root) {
                EXPECT_TRUE(IsWhite(picture, x + dx, y + dy)) << dx << "," << dy;
            } else {
                EXPECT_EQ(picture.pixel(x + dx, y + dy), ink) << dx << "," << dy;
            }
        }
    }
}

TEST_F(SmallDiagram, OpenEShapeWithItsRootsAsSquaresAndTheLabelRaisedWithoutFret) {
    // There is no Nut key, so digit d goes in column d at x = 10d + 5; "0" is column 0, not the
    // nut.
    const QImage picture = Draw("CHORD?C6=022100;Name=Emaj;Root=4;");
    ASSERT_EQ(picture.size(), QSize(55, 72));
    EXPECT_EQ(picture.format(), QImage::Format_RGB16);
    // String 1 on top; columns from the nut on the left. E on strings 6, 4 and 1.
    ExpectDot(picture, 5, 44, true);
    ExpectDot(picture, 25, 36, false);
    ExpectDot(picture, 25, 28, true);
    ExpectDot(picture, 15, 20, false);
    ExpectDot(picture, 5, 12, false);
    ExpectDot(picture, 5, 4, true);

    // Without a Fret the horizontal label is raised: its line box starts at 72 - 15 - 8 = 49,
    // centred on 55 / 2 = 27.
    const QRect label = InkBox(picture, QRect(0, 47, 55, 25));  // below the string-6 dot
    EXPECT_GE(label.top(), 49);
    EXPECT_LE(label.top(), 53);
    EXPECT_LT(label.bottom(), 49 + 14);
    EXPECT_NEAR((label.left() + label.right()) / 2.0, 27, 2);

    const QImage bare = Draw("CHORD?C6=022100;Root=4;");
    EXPECT_EQ(bare.size(), QSize(55, 57));
    // Without a Name the picture is cut to 57 rows. Rows 47..56, below the string-6 dot that ends
    // at row 46, stay white.
    EXPECT_TRUE(InkBox(bare, QRect(0, 47, 55, 10)).isEmpty());
    ExpectDot(bare, 5, 44, true);
}

TEST_F(SmallDiagram, OpenPositionShapesShowHalfDotsOnTheNutAndCrossesInTheLastSpace) {
    // x32010: C on strings 5 and 2; strings 3 and 1 open, string 6 not played.
    const std::string c = "CHORD?C6=-32010;Name=C;Root=0;Nut=1;";
    {
        // With Nut=1 each digit moves down one column. "0" gives column -1, a half dot centred at
        // x = -1 and clipped to x 0..1. "-" gives -2, a cross at 10 × -2 + 5 + 60 = 45.
        const QImage picture = Draw(c);
        ExpectDot(picture, 25, 36, true);
        ExpectDot(picture, 15, 28, false);
        ExpectDot(picture, 5, 12, true);
        for (int y : {4, 20}) {  // half dots: the column beside the nut line
            // (1, y ± 1) lie inside the clipped dot. (1, y - 2) is a corner of a non-root dot, and
            // (2, y - 1) lies past the dot.
            EXPECT_EQ(picture.pixel(1, y - 1), kBlack) << y;
            EXPECT_EQ(picture.pixel(1, y + 1), kBlack) << y;
            EXPECT_TRUE(IsWhite(picture, 1, y - 2)) << y;
            EXPECT_TRUE(IsWhite(picture, 2, y - 1)) << y;
        }
        // String 2 is fretted at 1, which moves to column 0 centred at x 5, so its dot spans 3..7
        // and leaves x 1 white.
        EXPECT_TRUE(IsWhite(picture, 1, 11));  // string 2 is fretted
        for (int k = -2; k <= 2; ++k) {
            EXPECT_EQ(picture.pixel(45 + k, 44 + k), kBlack) << k;
            EXPECT_EQ(picture.pixel(45 + k, 44 - k), kBlack) << k;
        }
        EXPECT_TRUE(IsWhite(picture, 45, 43));
        EXPECT_TRUE(IsWhite(picture, 45, 46));
    }
    {
        const QImage picture = Draw(c + "Vert=1;");
        // Upright, string 3 lies at x 28 and string 1 at 44. Each half dot is centred on y = -1,
        // so row 0 is its dy = 1 row and row 1 its dy = 2 row, whose corners stay white.
        for (int x : {28, 44}) {
            EXPECT_EQ(picture.pixel(x - 2, 0), kBlack) << x;
            EXPECT_EQ(picture.pixel(x - 1, 1), kBlack) << x;
            EXPECT_TRUE(IsWhite(picture, x - 2, 1)) << x;
        }
        // The cross is drawn twice, one pixel apart.
        for (QPoint p : {QPoint(2, 43), QPoint(2, 44), QPoint(6, 47), QPoint(6, 48), QPoint(2, 48),
                         QPoint(6, 43)}) {
            // The crosses are centred at (4, 45) and (4, 46). (2, 43), (6, 43) and (6, 47) come
            // from the first; (2, 44), (2, 48) and (6, 48) come from the second.
            EXPECT_EQ(picture.pixel(p), kBlack) << p.x() << "," << p.y();
        }
    }
    {
        // With the nut on the right the half dots and the cross are mirrored too.
        const QImage picture = Draw(c + "HeadstockRight=1;");
        // String 1 is at the bottom then.
        for (int y : {28, 44}) {
            EXPECT_EQ(picture.pixel(53, y - 1), kBlack) << y;
            EXPECT_TRUE(IsWhite(picture, 53, y - 2)) << y;
        }
        EXPECT_EQ(picture.pixel(9, 4), kBlack);
        EXPECT_EQ(picture.pixel(7, 6), kBlack);
        // String 5's root is at fret 3, which moves to column 2, mirrored to x = 54 - 25 = 29 on
        // row 12.
        ExpectDot(picture, 54 - 25, 12, true);
    }
}

TEST_F(SmallDiagram, OrientationKeysOverrideTheUsersSettings) {
    // Only string 6 is played, open and without Nut, so one dot sits in column 0, and it is
    // expected without root corners.
    const std::string shape = "CHORD?C6=0-----;Name=x;Root=-1;";
    user_.vertical = true;
    EXPECT_EQ(Draw(shape).size(), QSize(57, 79));
    EXPECT_EQ(Draw(shape + "Vert=0;").size(), QSize(55, 72));
    // Upright and right-handed, string 6 is at x = (6 - 6) × 8 + 4 = 4, and column 0 at y = 5.
    ExpectDot(Draw(shape), 4, 5, false);                // string 6 on the left
    ExpectDot(Draw(shape + "Lefty=1;"), 44, 5, false);  // on the right when left-handed
    user_.leftHanded = true;
    ExpectDot(Draw(shape), 44, 5, false);
    user_.vertical = false;
    // Horizontal, leftHanded != headstockRight puts the low string first, on row 4.
    ExpectDot(Draw(shape), 5, 4, false);  // left-handed horizontal: string 6 on top
    // Left-handed with the headstock right, the two flags cancel: string 6 goes to row 44, and
    // column 0 is mirrored to x = 54 - 5 = 49.
    ExpectDot(Draw(shape + "HeadstockRight=1;"), 49, 44, false);
}

TEST_F(SmallDiagram, GreyWinsOverColourAndColourTakesGridDotsAndLabelButNotTheFret) {
    const QRgb grey = In16Bits(qRgb(128, 128, 128));
    // The colour value keeps red in its low byte, so $900000 is blue 0x90; 16-bit storage changes
    // 0x90 and 128.
    const QRgb blue = In16Bits(qRgb(0, 0, 0x90));
    const QImage greyed = Draw("CHORD?NTVL=1;C6=0-----;Name=x;Color=$900000;Root=4;");
    // NTVL wins over Color: the string-1 line and the string-6 root dot are grey.
    EXPECT_EQ(greyed.pixel(0, 4), grey);
    EXPECT_EQ(greyed.pixel(5, 44), grey);

    const QImage blued = Draw("CHORD?C6=0-----;Name=xx;Color=$900000;Root=4;Fret=3;");
    EXPECT_EQ(blued.pixel(0, 4), blue);
    EXPECT_EQ(blued.pixel(20, 44), blue);
    ExpectDot(blued, 5, 44, true, blue);
    // With Fret=3 the label is not raised and starts at row 72 - 15 = 57. The fret number sits in
    // rows 46..56 at the left.
    const QRect label = InkBox(blued, QRect(0, 57, 55, 15));
    const QRect fret = InkBox(blued, QRect(0, 46, 12, 11));
    ASSERT_FALSE(label.isEmpty());
    ASSERT_FALSE(fret.isEmpty());
    QRgb darkestLabel = qRgb(255, 255, 255);
    QRgb darkestFret = qRgb(255, 255, 255);
    for (int y = 46; y < 72; ++y) {
        for (int x = 0; x < 55; ++x) {
            QRgb& darkest = y < 57 ? darkestFret : darkestLabel;
            const QRgb p = blued.pixel(x, y);
            if (qGray(p) < qGray(darkest)) {
                darkest = p;
            }
        }
    }
    // Recolouring runs before any text is drawn. The label is drawn in the ink while the number is
    // drawn in black, so only the label's darkest pixel is blue.
    EXPECT_GT(qBlue(darkestLabel), qRed(darkestLabel));
    EXPECT_EQ(darkestFret, kBlack);

    struct Case {
        const char* colour;
        QRgb ink;
    };
    // "$1000000" and "99999999999" exceed 0xFFFFFF, "$zz" has a non-hex digit, "$" has no digits
    // and "-5" is negative; each gives the default colour, which leaves the grid black. Frets
    // "------" draw no dots, so (0, 4) is on string 1's line.
    for (const Case& c : {Case{"255", In16Bits(qRgb(255, 0, 0))}, Case{"$00FF00", qRgb(0, 255, 0)},
                          Case{"$zz", kBlack}, Case{"-5", kBlack}, Case{"$1000000", kBlack},
                          Case{"99999999999", kBlack}, Case{"$", kBlack}}) {
        EXPECT_EQ(Draw(std::string("CHORD?C6=------;Name=x;Color=") + c.colour).pixel(0, 4), c.ink)
            << c.colour;
    }
}

TEST_F(SmallDiagram, LongLabelsAreSetSmallerAndCentredLeftOfTheMiddleWhenVertical) {
    // Upright labels start at row 79 - 15 - 10 = 54 and centre on 57 / 2 - 3 = 25. Six characters
    // are set at 9 points, seven at 8.
    const QImage six = Draw("CHORD?C6=------;Vert=1;Name=HHHHHH");
    const QImage seven = Draw("CHORD?C6=------;Vert=1;Name=HHHHHHH");
    const QRect sixInk = InkBox(six, QRect(0, 55, 57, 24));
    const QRect sevenInk = InkBox(seven, QRect(0, 55, 57, 24));
    EXPECT_GE(sixInk.top(), 54);
    EXPECT_GT(sixInk.height(), sevenInk.height());
    EXPECT_NEAR((sixInk.left() + sixInk.right()) / 2.0, 25, 1.5);
    EXPECT_NEAR((sevenInk.left() + sevenInk.right()) / 2.0, 25, 1.5);
}

TEST_F(SmallDiagram, LevelDashesAreRedUnderTheLabelAndNeverRunPastThePicture) {
    // Level 3 draws three 5-pixel dashes starting at x = 10i + 1, in the row just below the
    // label's line box.
    const QImage picture = Draw("CHORD?C6=------;Name=ab;Level=3;");
    const QRect label = InkBox(Draw("CHORD?C6=------;Name=ab;"), QRect(0, 46, 55, 26));
    std::set<int> rows;
    std::set<int> columns;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == qRgb(255, 0, 0)) {
                rows.insert(y);
                columns.insert(x);
            }
        }
    }
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_GT(*rows.begin(), label.bottom());
    EXPECT_EQ(columns, (std::set<int>{1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 21, 22, 23, 24, 25}));

    // The dash count is capped at 55 / 10 + 1 = 6, so the last dash starts at x 51 and is cut at
    // the picture's edge, however large the level.
    const QImage many = Draw("CHORD?C6=------;Name=ab;Level=2147483647;");
    EXPECT_EQ(many.pixel(51, *rows.begin()), qRgb(255, 0, 0));
}

TEST_F(SmallDiagram, PositionNumberBesideTheGrid) {
    struct Case {
        const char* name;
        QRect area;      // where the number must lie
        double centreX;  // < 0: not checked
        double centreY;
    };
    // Upright, the number's ink starts at 48, leaving 57 - 48 = 9 columns, and a top of 5 - text
    // height / 2 centres it on row 5. Horizontal numbers start at row 46 and are centred on x 5,
    // or on x 49 with the headstock right.
    const Case cases[] = {
        {"CHORD?C6=------;Vert=1;Fret=8", {48, 0, 9, 12}, -1, 5},
        {"CHORD?C6=------;Vert=1;Fret=12", {46, 0, 11, 12}, -1, 5},
        {"CHORD?C6=------;Fret=8", {0, 46, 12, 11}, 5, -1},
        {"CHORD?C6=------;Fret=8;HeadstockRight=1", {43, 46, 12, 11}, 49, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = Draw(c.name);
        // A width of 57 marks an upright picture.
        const QImage& grid =
            diagrams_.Grid(picture.width() == 57, std::string(c.name).ends_with("Right=1"));
        // Everything that is not grid lies in the area.
        const QRect ink = DifferenceBox(picture, grid.copy(picture.rect()));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(c.area.contains(ink))
            << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
        if (c.centreX >= 0) {
            EXPECT_NEAR((ink.left() + ink.right()) / 2.0, c.centreX, 1);
        }
        if (c.centreY >= 0) {
            EXPECT_NEAR((ink.top() + ink.bottom()) / 2.0, c.centreY, 1.5);
        }
    }
    // Two digits are set smaller when vertical.
    const QRect eight = InkBox(Draw("CHORD?C6=------;Vert=1;Fret=8"), QRect(45, 0, 12, 12));
    const QRect twelve = InkBox(Draw("CHORD?C6=------;Vert=1;Fret=12"), QRect(45, 0, 12, 12));
    EXPECT_LT(twelve.height(), eight.height());
}

// Upright, the number stands beside the first fret space, where string 1's dot may be: a pixel
// between them at every position of the neck.
TEST_F(SmallDiagram, VerticalPositionNumberIsClearOfTheLastStringsDot) {
    for (int fret = 1; fret <= 24; ++fret) {
        SCOPED_TRACE(fret);
        const std::string name = "CHORD?C6=022100;Name=m6/9;Vert=1;Root=4";
        const QImage with = Draw(name + ";Fret=" + std::to_string(fret));
        // Only Fret differs between the two pictures, and upright the label does not move with
        // Fret, so the difference is the number alone.
        const QRect ink = DifferenceBox(with, Draw(name));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), 48);  // string 1's dot ends at 46
    }
}

TEST_F(SmallDiagram, AFretStringOfAnotherLengthGivesTheBareGrid) {
    const QImage& grid = diagrams_.Grid(false, false);
    // Frets of any length but six skip the dots, label, dashes and number, leaving the grid. A
    // Name keeps the full height; without one the picture is cut to 57 rows.
    for (const char* frets : {"02210", "0221000", ""}) {
        SCOPED_TRACE(frets);
        const std::string shape = std::string("CHORD?C6=") + frets + ";Root=4;Fret=3;Level=2;";
        EXPECT_EQ(Draw(shape + "Name=maj;"), grid);
        EXPECT_EQ(Draw(shape), grid.copy(0, 0, 55, 57));
    }
}

TEST_F(SmallDiagram, KeysThatDrawNothingChangeNothing) {
    const std::string shape = "CHORD?C6=-02010;Name=m7;Root=9;";
    // None of these keys is read when the name is parsed, so they change no pixel.
    EXPECT_EQ(Draw(shape + "Offset=2;Family=3;In100=1;FIn100=1;Sharp=1;Whatever=7;"), Draw(shape));
    // Keys are found in any letter case, and only as whole keys.
    EXPECT_EQ(Draw("chord?c6=-02010;NAME=m7;root=9;"), Draw(shape));
    // "XVert" must not be read as "Vert", which would turn the picture upright.
    EXPECT_EQ(Draw(shape + "XVert=1;"), Draw(shape));
}

}  // namespace
}  // namespace kelwise
