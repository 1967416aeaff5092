/*
 * Checks the skill strip's size, format, outlines, fills and level-5 corner, and how unknown level
 * characters carry the fill before them. It also checks the icon's border, fill and corner, and
 * which names SkillIconLevel accepts. White, red, yellow, lime and blue come back unchanged from
 * 16-bit storage, so they are compared directly; grey goes through In16Bits.
 */
#include "chords/skill_pictures.h"

#include <gtest/gtest.h>

#include "chords/picture_test_support.h"

namespace kelwise {
namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kLime = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// The fill of square k (1..3) of a strip, away from the corner mark.
QRgb Fill(const QImage& strip, int k) {
    // Row 9k + 4 is the middle row of square k. Column 6 lies right of the level-5 corner, which
    // reaches only columns 3..5 in rows 9k+1..9k+3.
    return strip.pixel(6, 9 * k + 4);
}

TEST(SkillStrip, ThreeOutlinedSquaresFilledByLevel) {
    const QImage strip = DrawSkillStrip("SKL:524.bmp", false);
    EXPECT_EQ(strip.size(), QSize(10, 72));
    EXPECT_EQ(strip.format(), QImage::Format_RGB16);
    EXPECT_EQ(DrawSkillStrip("SKL:524.bmp", true).size(), QSize(10, 79));

    EXPECT_EQ(Fill(strip, 1), kLime);
    EXPECT_EQ(Fill(strip, 2), kYellow);
    EXPECT_EQ(Fill(strip, 3), kBlue);
    const QRgb grey = In16Bits(qRgb(128, 128, 128));
    for (int k = 1; k <= 3; ++k) {
        const int top = 9 * k;
        // The outline's opposite corners, then the white column 9 right of it and the white row
        // below it.
        EXPECT_EQ(strip.pixel(2, top), grey) << k;
        EXPECT_EQ(strip.pixel(8, top + 6), grey) << k;
        EXPECT_EQ(strip.pixel(9, top), kWhite) << k;
        EXPECT_EQ(strip.pixel(2, top + 7), kWhite) << k;
    }
    // Level 5: a white corner of six pixels in the lime.
    for (QPoint p : {QPoint(3, 10), QPoint(4, 10), QPoint(5, 10), QPoint(3, 11), QPoint(4, 11),
                     QPoint(3, 12)}) {
        EXPECT_EQ(strip.pixel(p), kWhite) << p.x() << "," << p.y();
    }
    // The pixels just past the corner's diagonal edge are still lime.
    for (QPoint p : {QPoint(6, 10), QPoint(5, 11), QPoint(4, 12), QPoint(3, 13)}) {
        EXPECT_EQ(strip.pixel(p), kLime) << p.x() << "," << p.y();
    }
}

TEST(SkillStrip, UnknownLevelsKeepTheFillBeforeThem) {
    struct Case {
        const char* name;
        QRgb fills[3];
    };
    // "SKL:716": 7 is no level, so square 1 keeps the starting white, and 6 repeats square 2's
    // red. "SKL:2.33" is cut to "SKL:2", so squares 2 and 3 repeat yellow. "SKL:" has no levels at
    // all.
    const Case cases[] = {
        {"SKL:013", {kWhite, kRed, kLime}},
        {"SKL:716", {kWhite, kRed, kRed}},
        {"SKL:4x9", {kBlue, kBlue, kBlue}},
        {"SKL:2.33", {kYellow, kYellow, kYellow}},  // the name ends at the "."
        {"SKL:", {kWhite, kWhite, kWhite}},
        {"SKL:50", {kLime, kWhite, kWhite}},
    };
    for (const Case& c : cases) {
        const QImage strip = DrawSkillStrip(c.name, true);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(Fill(strip, k), c.fills[k - 1]) << c.name << " square " << k;
        }
    }
}

TEST(SkillIcon, SilverSquareFilledByLevelWithACornerForFive) {
    const QRgb fills[] = {kWhite, kRed, kYellow, kLime, kLime, kLime};
    for (int level = 0; level <= 5; ++level) {
        const QImage icon = DrawSkillIcon(level);
        EXPECT_EQ(icon.size(), QSize(11, 11));
        EXPECT_EQ(icon.pixel(5, 5), fills[level]) << level;
        EXPECT_EQ(icon.pixel(10, 10), qRgb(192, 192, 192)) << level;
        EXPECT_EQ(icon.pixel(10, 0), qRgb(192, 192, 192)) << level;
        // Only level 5 whitens the top-left border pixel.
        EXPECT_EQ(icon.pixel(0, 0), level == 5 ? kWhite : qRgb(192, 192, 192)) << level;
    }
    const QImage five = DrawSkillIcon(5);
    EXPECT_EQ(five.pixel(3, 3), kWhite);  // 3 + 3 < 7
    EXPECT_EQ(five.pixel(4, 3), kLime);
    // (6, 0) is on the border, but 6 + 0 < 7; for (7, 0) the sum is not below 7.
    EXPECT_EQ(five.pixel(6, 0), kWhite);
    EXPECT_EQ(five.pixel(7, 0), qRgb(192, 192, 192));
}

TEST(SkillIcon, NamesTheSixLevels) {
    EXPECT_EQ(SkillIconLevel("ChordSkill0"), 0);
    EXPECT_EQ(SkillIconLevel("ChordSkill5.bmp"), 5);
    EXPECT_EQ(SkillIconLevel("ChordSkill6"), std::nullopt);
    EXPECT_EQ(SkillIconLevel("ChordSkill"), std::nullopt);
    EXPECT_EQ(SkillIconLevel("chordskill3"), std::nullopt);
    // "-" is not a digit 0..5, and "ChordSkill" alone has nothing after the prefix.
    EXPECT_EQ(SkillIconLevel("ChordSkill-1"), std::nullopt);
}

}  // namespace
}  // namespace kelwise
