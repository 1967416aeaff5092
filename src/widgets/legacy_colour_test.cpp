#include "widgets/legacy_colour.h"

#include <QColor>

#include <gtest/gtest.h>

namespace kelwise {
namespace {

TEST(LegacyColour, ReadsValuesAsBrowsersDo) {
    struct Case {
        const char* value;
        std::uint32_t expected;  // 0xRRGGBB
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
        EXPECT_EQ(*rgb, Colour::FromHexRgb(c.expected))
            << c.value << " read as " << HashColour(*rgb);
    }
}

TEST(LegacyColour, EmptyAndTransparentAreNoColour) {
    for (const char* value : {"", "   ", "transparent", "Transparent"}) {
        EXPECT_FALSE(ParseLegacyColour(value).has_value()) << '"' << value << '"';
    }
}

TEST(LegacyColour, HashColourWritesSixLowerCaseDigits) {
    EXPECT_EQ(HashColour(MakeColour(0x00, 0xa0, 0xff)), "#00a0ff");
    EXPECT_EQ(HashColour(Colour{}), "#000000");
}

// The names are Qt's, plus the one CSS name Qt lacks; only a name made of letters is looked up,
// because Qt would also read "#fff" or "light blue" and a browser reads those as hex digits.
TEST(LegacyColour, NamesAreQtsOwnPlusRebeccaPurple) {
    struct Case {
        const char* name;
        std::optional<std::uint32_t> expected;  // 0xRRGGBB
    };
    const Case cases[] = {
        {"yellow", 0xffff00},        {"DarkSlateGrey", 0x2f4f4f},   {"rebeccapurple", 0x663399},
        {"RebeccaPurple", 0x663399}, {"grayish", std::nullopt},     {"light blue", std::nullopt},
        {"#fff", std::nullopt},      {"transparent", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Colour> named = NamedColour(c.name);
        ASSERT_EQ(named.has_value(), c.expected.has_value()) << c.name;
        if (named) {
            EXPECT_EQ(*named, Colour::FromHexRgb(*c.expected)) << c.name;
        }
    }
    int known = 0;
    for (const QString& name : QColor::colorNames()) {
        known += NamedColour(name.toStdString()).has_value() ? 1 : 0;
    }
    EXPECT_EQ(known, QColor::colorNames().size() - 1);  // all but "transparent"
    // "light blue" is not a name, so it is read as digits, every letter but "b" and "e" a 0.
    EXPECT_EQ(ParseLegacyColour("light blue"), ParseLegacyColour("0i0ht0b0ue"));
}

}  // namespace
}  // namespace kelwise
