/*
 * Table-driven checks of both parameter-lookup families. Each row pairs an input string and key
 * with the expected presence and value, and SCOPED_TRACE names the row when a check fails. The
 * rows cover the delimiter rules, integer parsing with fallbacks, flag defaults, loose matching
 * inside longer keys and the length limit on loose values.
 */
#include "storage/params.h"

#include <gtest/gtest.h>

namespace kelwise {
namespace {

struct DelimitedCase {
    const char* text;
    const char* key;
    bool found;
    const char* value;
};

TEST(FindParam, FollowsTheDelimiterRules) {
    // The "XName" row fails because "N" follows no delimiter, and the "Vertical" row succeeds only
    // through the later ";Vert=".
    const DelimitedCase cases[] = {
        {"Name=maj;Vert=1;", "vert", true, "1"},
        {"Name=maj;Vert=1;", "VERT", true, "1"},
        {"Name=maj;Vert=1", "Name", true, "maj"},          // at the start of the text
        {"XName=maj;Vert=1;", "Name", false, ""},          // only as the tail of a longer key
        {"CHORD?C6=0221--;Root=4", "c6", true, "0221--"},  // after a command word ending in "?"
        {"SETRANGE:Low=3;High=7", "low", true, "3"},       // after ":"
        {"a=1;b=", "b", true, ""},                         // empty value at the end
        {"", "a", false, ""},
        {"Vertical=1;Vert=2", "Vert", true, "2"},  // "Vertical=" is no match for Vert
        {"x:k=1;k=2", "k", true, "2"},             // ";" is tried before ":"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.key);
        auto value = FindParam(c.text, c.key);
        EXPECT_EQ(value.has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(*value, c.value);
        }
    }
}

TEST(ParamInt, KeepsDefaultUnlessTheWholeValueIsAnInteger) {
    struct Case {
        const char* text;
        bool found;
        int value;
    } cases[] = {
        {"n=12", true, 12}, {"n=-7", true, -7},  {"n=+7", true, 7},  {"n=7x", false, 99},
        {"n=", false, 99},  {"n= 7", false, 99}, {"m=1", false, 99}, {"n=99999999999", false, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto result = ParamInt(c.text, "n", 99);
        EXPECT_EQ(result.found, c.found);
        EXPECT_EQ(result.value, c.value);
    }
}

TEST(ParamFlag, DefaultDecidesTheValueOfAMissingKey) {
    // found tells a present key from one filled in by the default. "yes" is not "1", so it reads
    // false even with a true default.
    EXPECT_FALSE(ParamFlag("Vert=0", "Vert", true).value);
    EXPECT_TRUE(ParamFlag("Vert=0", "Vert", true).found);
    EXPECT_TRUE(ParamFlag("", "Vert", true).value);
    EXPECT_FALSE(ParamFlag("", "Vert", true).found);
    EXPECT_FALSE(ParamFlag("", "Vert", false).value);
    EXPECT_TRUE(ParamFlag("Vert=1", "Vert", false).value);
    EXPECT_FALSE(ParamFlag("Vert=yes", "Vert", true).value);
}

TEST(ParamFlagIfPresent, LeavesTheFlagAloneWhenTheKeyIsMissing) {
    EXPECT_TRUE(ParamFlagIfPresent("a=1", "Vert", true).value);
    EXPECT_FALSE(ParamFlagIfPresent("a=1", "Vert", false).value);
    EXPECT_FALSE(ParamFlagIfPresent("Vert=0", "Vert", true).value);
    EXPECT_TRUE(ParamFlagIfPresent("Vert=1", "Vert", false).value);
}

TEST(GetParam, FindsTheKeyAnywhereIncludingInsideLongerKeys) {
    // The loose lookup takes "NAME=" inside "XName=" and "IN100=" inside "FIn100=", matches the
    // delimited lookup would refuse.
    EXPECT_EQ(GetParam("XName=maj;", "Name", "none"), "maj");
    EXPECT_EQ(GetParam("FIn100=1;", "in100", "0"), "1");
    EXPECT_EQ(GetParam("a=1;", "Name", "none"), "none");
    EXPECT_EQ(GetParam("name=m7", "NAME", ""), "m7");
}

TEST(GetParam, CutsValuesAtAThousandCharacters) {
    // The 1500-character value is cut to 1000 before any ";" is reached; the 999-character value
    // ends at its ";", inside the limit.
    const std::string text = "Comment=" + std::string(1500, 'x') + ";";
    EXPECT_EQ(GetParam(text, "Comment", "").size(), 1000u);
    const std::string shortText = "Comment=" + std::string(999, 'x') + ";Fret=1";
    EXPECT_EQ(GetParam(shortText, "Comment", "").size(), 999u);
}

TEST(GetParamInt, ReturnsDefaultForLettersAndReadsNegatives) {
    EXPECT_EQ(GetParamInt("Root=a;", "Root", 5), 5);
    EXPECT_EQ(GetParamInt("Root=-2;", "Root", 5), -2);
    EXPECT_EQ(GetParamInt("Root=;", "Root", 5), 5);
    EXPECT_EQ(GetParamInt("", "Root", 5), 5);
    // Only 1 reads as true, so "2" gives false despite a true default, while the unparsable "x"
    // falls back to true.
    EXPECT_TRUE(GetParamBool("In100=1", "In100", false));
    EXPECT_FALSE(GetParamBool("In100=2", "In100", true));
    EXPECT_TRUE(GetParamBool("", "In100", true));
    EXPECT_TRUE(GetParamBool("In100=x", "In100", true));
}

}  // namespace
}  // namespace kelwise
