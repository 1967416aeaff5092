#include "chords/map_cell_picture.h"

#include <gtest/gtest.h>

#include "chords/picture_test_support.h"

namespace kelwise {
namespace {

// The cell's pixels in a rectangle, "#" for black and "." for anything else.
std::vector<std::string> Ink(const QImage& cell, int left, int top, int width, int height) {
    std::vector<std::string> rows;
    for (int y = top; y < top + height; ++y) {
        std::string row;
        for (int x = left; x < left + width; ++x) {
            row += cell.pixel(x, y) == qRgb(0, 0, 0) ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(MapCell, AnswersOnlyMapObjects) {
    MapCellPainter painter;
    EXPECT_TRUE(painter.Paint("Object=Map;GIndex=0;Skill=;"));
    EXPECT_FALSE(painter.Paint("Object=map;GIndex=0;"));
    EXPECT_FALSE(painter.Paint("CHORD?C6=022100"));
    EXPECT_FALSE(painter.Paint("XObject=Map;"));
    EXPECT_TRUE(painter.Paint("x?object=Map"));
    EXPECT_EQ(painter.Bitmap().size(), QSize(35, 35));
    EXPECT_EQ(painter.Bitmap().format(), QImage::Format_RGB16);
}

TEST(MapCell, ChordNumbersInBoldFiveBySevenDigits) {
    MapCellPainter painter;
    ASSERT_TRUE(painter.Paint("Object=Map;GIndex=0;Skill=;"));
    // "1" and "2", right edge at x = 12, drawn again one pixel to the left.
    EXPECT_EQ(Ink(painter.Bitmap(), 7, 6, 7, 7),
              (std::vector<std::string>{"...##..", "..###..", "...##..", "...##..", "...##..",
                                        "...##..", "...##.."}));
    EXPECT_EQ(Ink(painter.Bitmap(), 7, 22, 7, 7),
              (std::vector<std::string>{"..###..", ".##.##.", "....##.", "...##..", "..##...",
                                        ".##....", ".#####."}));

    ASSERT_TRUE(painter.Paint("Object=Map;GIndex=9;Skill=;"));
    // 19 and 20: the tens digit six pixels left of the units.
    EXPECT_EQ(Ink(painter.Bitmap(), 0, 6, 14, 7),
              (std::vector<std::string>{"....##...###..", "...###..##.##.", "....##..##.##.",
                                        "....##...####.", "....##.....##.", "....##..##.##.",
                                        "....##...###.."}));
    EXPECT_EQ(Ink(painter.Bitmap(), 0, 22, 14, 7)[0], "...###...###..");
}

TEST(MapCell, TheHundredthChordKeepsAllThreeDigitsClearOfTheEdges) {
    MapCellPainter painter;
    ASSERT_TRUE(painter.Paint("Object=Map;GIndex=49;Skill=;"));
    // 1, 0 and 0 are all there, with a pixel of background before the first and after the
    // last (the level squares start at x = 16).
    EXPECT_EQ(Ink(painter.Bitmap(), 0, 22, 16, 7),
              (std::vector<std::string>{"..##..###..###..", ".###.##.####.##.", "..##.##.####.##.",
                                        "..##.##.####.##.", "..##.##.####.##.", "..##.##.####.##.",
                                        "..##..###..###.."}));
}

TEST(MapCell, NineLevelSquaresAndTheBackgroundOfTheWeakestLevel) {
    MapCellPainter painter;
    ASSERT_TRUE(painter.Paint("Object=Map;GIndex=3;Skill=303303303;"));
    const QImage& cell = painter.Bitmap();
    const QRgb white = qRgb(255, 255, 255);
    const QRgb lime = qRgb(0, 255, 0);
    EXPECT_EQ(cell.pixel(0, 0), white);
    EXPECT_EQ(cell.pixel(34, 34), white);
    // Squares of characters 1..9: the fill at their middle, their outline at the corners.
    const QPoint middles[] = {{19, 3},  {19, 8},  {19, 13}, {19, 20}, {19, 25},
                              {19, 30}, {28, 11}, {28, 17}, {28, 23}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(cell.pixel(middles[i]), i % 3 == 1 ? white : lime) << i;
    }
    for (QPoint corner : {QPoint(16, 1), QPoint(22, 6), QPoint(16, 11), QPoint(22, 16),
                          QPoint(25, 8), QPoint(31, 26), QPoint(16, 33)}) {
        EXPECT_EQ(cell.pixel(corner), qRgb(0, 0, 0)) << corner.x() << "," << corner.y();
    }
    EXPECT_EQ(cell.pixel(23, 1), white);
    EXPECT_EQ(cell.pixel(16, 17), white);  // between the two chords' columns

    ASSERT_TRUE(painter.Paint("Object=Map;GIndex=3;Skill=111222333;"));
    EXPECT_EQ(cell.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(cell.pixel(19, 20), qRgb(255, 255, 0));

    // Each cell is drawn afresh: nothing of the red cell remains.
    ASSERT_TRUE(painter.Paint("Object=Map;GIndex=3;Skill=12;"));
    MapCellPainter fresh;
    ASSERT_TRUE(fresh.Paint("Object=Map;GIndex=3;Skill=12;"));
    EXPECT_EQ(cell, fresh.Bitmap());
    EXPECT_EQ(cell.pixel(0, 0), white);
    EXPECT_EQ(cell.pixel(19, 3), qRgb(255, 0, 0));
    EXPECT_EQ(cell.pixel(19, 8), qRgb(255, 255, 0));
    EXPECT_EQ(cell.pixel(19, 13), white);
}

TEST(MapCell, AbsurdGroupNumbersDrawWhatFits) {
    MapCellPainter painter;
    for (const char* name : {"Object=Map;GIndex=2147483647;", "Object=Map;GIndex=-2147483648;",
                             "Object=Map;", "Object=Map;GIndex=x;"}) {
        EXPECT_TRUE(painter.Paint(name)) << name;
    }
    // Without GIndex the numbers are -1 and 0: the minus sign is no digit.
    EXPECT_EQ(Ink(painter.Bitmap(), 7, 22, 7, 7)[0], "..###..");
}

}  // namespace
}  // namespace kelwise
