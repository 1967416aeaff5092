#include "base/colours.h"

#include <gtest/gtest.h>

namespace kelwise {
namespace {

TEST(Colours, RedIsTheLowByte) {
    EXPECT_EQ(HtmlColour(0x0000FF), "FF0000");
    EXPECT_EQ(HtmlColour(MakeColour(0x12, 0xAB, 0x0C)), "12AB0C");
    EXPECT_EQ(RedOf(0x123456), 0x56);
    EXPECT_EQ(BlueOf(0x123456), 0x12);
}

TEST(Colours, BlendClampsTheWeightAndRounds) {
    const Colour white = MakeColour(255, 255, 255);
    const Colour black = 0;
    EXPECT_EQ(BlendColours(white, black, 0.5), MakeColour(128, 128, 128));
    EXPECT_EQ(BlendColours(white, black, 2.0), white);
    EXPECT_EQ(BlendColours(white, black, -1.0), black);
    EXPECT_EQ(BlendColours(MakeColour(100, 0, 0), MakeColour(0, 100, 0), 0.25),
              MakeColour(25, 75, 0));
}

TEST(Colours, DarkenAndGrey) {
    EXPECT_EQ(DarkenPercent(MakeColour(200, 100, 55), 10), MakeColour(180, 90, 50));
    EXPECT_EQ(DarkenPercent(MakeColour(255, 255, 255), 100), 0u);
    EXPECT_EQ(GreyLevel(MakeColour(10, 20, 31)), 20);
}

}  // namespace
}  // namespace kelwise
