#include "widgets/legacy_colour.h"

#include <QColor>

#include <gtest/gtest.h>

namespace kelwise {
namespace {

TEST(LegacyColour, ReadsValuesAsBrowsersDo) {
    struct Case {
        const char* value;
        Rgb expected;
    };
    const Case cases[] = {
        {"e0e0e0", 0xe0e0e0},    // the pages' usual form, no "#"
        {"C00000", 0xc00000},    // upper case
        {"#1F3B63", 0x1f3b63},   //
        {" F0F0F0 ", 0xf0f0f0},  // surrounding blanks
        {"yellow", 0xffff00},    // names, any case
        {"LightGoldenRodYellow", 0xfafad2},
        {"#fff", 0xffffff},            // three digits after "#" are the short form ...
        {"fff", 0x0f0f0f},             // ... without it they are three one-digit channels
        {"#1234", 0x123400},           // other lengths are padded to thirds
        {"1234567890ab", 0x125690},    // long channels keep their first two digits
        {"000000ff0000ff", 0x00ff0f},  // and lose leading zeros shared by all three
        {"chucknorris", 0xc00000},     // stray letters count as 0
        {"\xc3\xa9\xc3\xa9"
         "ffff",
         0x00ffff},  // a two-byte character is one "0"
        {"\xf0\x9f\x8e\xb8"
         "f",
         0x00000f},  // one beyond 16 bits is "00"
    };
    for (const Case& c : cases) {
        const auto rgb = ParseLegacyColour(c.value);
        ASSERT_TRUE(rgb.has_value()) << c.value;
        EXPECT_EQ(*rgb, c.expected) << c.value << " read as " << HashColour(*rgb);
    }
}

TEST(LegacyColour, EmptyAndTransparentAreNoColour) {
    for (const char* value : {"", "   ", "transparent", "Transparent"}) {
        EXPECT_FALSE(ParseLegacyColour(value).has_value()) << '"' << value << '"';
    }
}

TEST(LegacyColour, HashColourWritesSixLowerCaseDigits) {
    EXPECT_EQ(HashColour(0x00a0ff), "#00a0ff");
    EXPECT_EQ(HashColour(0), "#000000");
}

// Qt paints the names it knows; the table must give the same colour for every one of them.
TEST(LegacyColour, NamesAgreeWithQt) {
    int compared = 0;
    for (const QString& name : QColor::colorNames()) {
        if (name == "transparent") {
            continue;
        }
        const auto rgb = NamedColour(name.toStdString());
        ASSERT_TRUE(rgb.has_value()) << name.toStdString();
        EXPECT_EQ(*rgb, QColor(name).rgb() & 0xffffffu) << name.toStdString();
        ++compared;
    }
    EXPECT_GT(compared, 140);
    EXPECT_FALSE(NamedColour("grayish").has_value());
}

}  // namespace
}  // namespace kelwise
