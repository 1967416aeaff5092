#include "base/escaping.h"

#include <gtest/gtest.h>

namespace kelwise {
namespace {

TEST(Escaping, EscapesControlCharactersAndPercent) {
    EXPECT_EQ(EscapeText("a%b\r\n\x01z"), "a%25b%0D%0A%01z");
    EXPECT_EQ(EscapeText("plain; text="), "plain; text=");
    EXPECT_EQ(EscapeTextAlso("a;b=c%", ";="), "a%3Bb%3Dc%25");
}

TEST(Escaping, UnescapingFollowsTheDroppingRules) {
    const struct {
        const char* escaped;
        const char* plain;
    } cases[] = {
        {"%41%62", "Ab"},     {"%4a", "J"},
        {"abc%4", "abc4"},     // "%" with a single digit at the end: "%" dropped, digit kept
        {"ab%zz", "abzz"},     // not hex: only the "%" is dropped
        {"ab%", "ab"},         // trailing "%"
        {"a\tb\nc", "a b c"},  // raw control characters become blanks
        {"%%41", "A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnescapeText(c.escaped), c.plain) << c.escaped;
    }
}

TEST(Escaping, RoundTripsEveryByte) {
    std::string all;
    for (int c = 1; c < 256; ++c) {
        all += static_cast<char>(c);
    }
    all += '\0';
    EXPECT_EQ(UnescapeText(EscapeText(all)), all);
    EXPECT_EQ(UnescapeText(EscapeTextAlso(all, ";=")), all);
}

}  // namespace
}  // namespace kelwise
