#include "base/colours.h"

#include <gtest/gtest.h>

namespace kelwise {
namespace {

// Files keep red in the low byte, pages write red first: the same colour both ways.
TEST(Colours, StoredAndHexLayoutsPutTheChannelsInOppositeOrder) {
    const Colour c = MakeColour(0x12, 0xAB, 0x0C);
    EXPECT_EQ(c.Stored(), 0x000CAB12u);
    EXPECT_EQ(c.HexRgb(), 0x0012AB0Cu);
    EXPECT_EQ(HtmlColour(c), "12AB0C");
    EXPECT_EQ(Colour::FromStored(0x000CAB12), c);
    EXPECT_EQ(Colour::FromHexRgb(0x0012AB0C), c);
    EXPECT_EQ(HtmlColour(Colour::FromStored(0x0000FF)), "FF0000");
    // A stored value's top byte (a system colour flag in old files) is not a channel.
    EXPECT_EQ(Colour::FromStored(0xFF123456), Colour::FromStored(0x00123456));
    EXPECT_EQ(RedOf(Colour::FromStored(0x123456)), 0x56);
    EXPECT_EQ(BlueOf(Colour::FromStored(0x123456)), 0x12);
}

TEST(Colours, BlendClampsTheWeightAndRounds) {
    const Colour white = MakeColour(255, 255, 255);
    const Colour black;
    EXPECT_EQ(BlendColours(white, black, 0.5), MakeColour(128, 128, 128));
    EXPECT_EQ(BlendColours(white, black, 2.0), white);
    EXPECT_EQ(BlendColours(white, black, -1.0), black);
    EXPECT_EQ(BlendColours(MakeColour(100, 0, 0), MakeColour(0, 100, 0), 0.25),
              MakeColour(25, 75, 0));
}

TEST(Colours, DarkenAndGrey) {
    EXPECT_EQ(DarkenPercent(MakeColour(200, 100, 55), 10), MakeColour(180, 90, 50));
    EXPECT_EQ(DarkenPercent(MakeColour(255, 255, 255), 100), Colour{});
    EXPECT_EQ(GreyLevel(MakeColour(10, 20, 31)), 20);
}

}  // namespace
}  // namespace kelwise
