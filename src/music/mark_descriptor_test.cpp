/*
 * Checks the bit layout of the packed word, the label text each kind and modifier produces, and
 * the look of the chord-tone, finger and string styles. Label texts are read back from packed
 * words, so each case also runs through Pack and Unpack.
 */
#include "music/mark_descriptor.h"

#include <gtest/gtest.h>

namespace kelwise {
namespace {

// Only the three label fields are set; all drawing fields stay 0.
MarkDescriptor Label(int kind, int value, int modifier) {
    MarkDescriptor m;
    m.kind = kind;
    m.value = value;
    m.modifier = modifier;
    return m;
}

TEST(MarkDescriptor, FieldsSitAtTheirBits) {
    MarkDescriptor m;
    m.shape = 2;
    m.translucency = 3;
    m.fontStyle = 1;
    m.fontColour = 1;
    m.fillColour = 8;
    m.outlineColour = 5;
    m.outlineWidth = 1;
    m.modifier = 14;
    m.kind = 10;
    m.value = 15;
    // The shifts are written out by hand, so a field moved in the table fails both the Pack check
    // and the Unpack check.
    const std::uint32_t expected = 2u | (3u << 2) | (1u << 4) | (1u << 6) | (8u << 7) | (5u << 11) |
                                   (1u << 14) | (14u << 15) | (10u << 19) | (15u << 23);
    EXPECT_EQ(m.Pack(), expected);
    EXPECT_EQ(MarkDescriptor::Unpack(expected), m);
    // Out-of-range values are cut to the field instead of spilling into the next one.
    EXPECT_EQ(Label(0, 16, 0).Pack(), 0u);
}

// Among the cases, {5, 6, 1} is German degree 6 with a flat, shown as "B". {10, 12, 6} keeps 12
// whole, because kind 10 does not reduce the value modulo 7.
TEST(MarkDescriptor, LabelTexts) {
    const struct {
        int kind, value, modifier;
        const char* text;
    } cases[] = {
        {4, 9, 2, "E#"},  // degree index reduced modulo 7 before the accidental
        {10, 3, 7, "m3"}, {8, 2, 14, "bII"},  {9, 4, 0, "iv"}, {8, 0, 0, ""},
        {8, 0, 14, "b"},  {5, 6, 0, "H"},     {5, 6, 1, "B"},  {6, 4, 2, "Sol#"},
        {7, 0, 1, "Utb"}, {10, 12, 6, "12+"}, {2, 1, 0, ""},   {0, 3, 0, ""},
        {3, 3, 0, ""},    {4, 2, 5, "E"},  // "-" is no accidental
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LabelText(Label(c.kind, c.value, c.modifier).Pack(), Notation::English), c.text)
            << c.kind << "/" << c.value << "/" << c.modifier;
    }
}

TEST(MarkDescriptor, KindOneFollowsTheNotationAtDrawingTime) {
    // One packed word read under three notations shows that kind 1 stores no notation of its own.
    const std::uint32_t word = NoteLabelStyle(61, true, false).Pack();
    EXPECT_EQ(LabelText(word, Notation::English), "C#");
    EXPECT_EQ(LabelText(word, Notation::French), "Ut#");
    EXPECT_EQ(LabelText(word, Notation::Italian), "Do#");
    // German B flat is "B", as in the note names; the other B's are H with their accidental.
    EXPECT_EQ(LabelText(NoteLabelStyle(70, false, false), Notation::German), "B");
    EXPECT_EQ(LabelText(NoteLabelStyle(Spelling{6, -2}, false), Notation::German), "Hbb");
    EXPECT_EQ(LabelText(NoteLabelStyle(Spelling{6, -2}, false), Notation::English), "Bbb");
    EXPECT_EQ(LabelText(NoteLabelStyle(Spelling{3, 2}, false), Notation::Italian), "Fa##");
}

TEST(MarkDescriptor, ChordToneStyles) {
    const MarkDescriptor root = ChordToneStyle(true);
    EXPECT_EQ(root.shape, 2);
    EXPECT_EQ(root.fillColour, fill::kYellow);
    EXPECT_EQ(root.outlineColour, outline::kWhite);
    EXPECT_EQ(root.fontStyle, 1);
    const MarkDescriptor other = ChordToneStyle(false);
    EXPECT_EQ(other.shape, 0);
    EXPECT_EQ(other.fillColour, fill::kWhite);
    EXPECT_EQ(other.outlineColour, outline::kSilver);

    const char* degrees[] = {"I",  "bII", "II",  "bIII", "III",  "IV",
                             "bV", "V",   "bVI", "VI",   "bVII", "VII"};
    // Adding 24 semitones checks that the degree is folded to a pitch class before the lookup.
    for (int s = 0; s < 12; ++s) {
        EXPECT_EQ(LabelText(DegreeLabelStyle(s + 24, false), Notation::English), degrees[s]);
    }
    EXPECT_EQ(LabelText(FingerLabelStyle(3, false), Notation::English), "3");
    // Finger 0 lies outside 1..4, so it gets kind 2 with value 0, which is symbol kShape.
    EXPECT_EQ(FingerLabelStyle(0, false).kind, label::kSymbol);
    EXPECT_EQ(FingerLabelStyle(0, false).value, 0);
    EXPECT_EQ(OpenStringStyle().value, symbol::kOpen);
    EXPECT_EQ(MutedStringStyle().value, symbol::kMuted);
    EXPECT_EQ(MutedStringStyle().outlineColour, outline::kBlack);
}

}  // namespace
}  // namespace kelwise
