/*
 * Tests the knowledge map functions on small hand-built pair lists, with skill levels served by a
 * std::map through the lookup callback. One test covers group text parsing and the built-in
 * hundred chords. The others check the nine-level skill text, the page's fixed 10 × 5 layout, and
 * the colours picked from a skill text.
 */
#include "chords/knowledge_map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace kelwise {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(PairGroups, OnlyPairGroupsAndNamedRecordsCount) {
    // The records under the non-group section, the comment line, and the records with an empty or
    // missing Name are all skipped. Lines ending in LF alone parse like those ending in CR LF. Of
    // the last two sections only one yields a group, which gives the second group its single
    // chord.
    const PairGroups pairs = PairGroupsOf(
        "[Basic##Info;Cols=2;##]\r\n"
        "Name=maj;Chord=320033;Finger=120034;Root=7;Nut=1;\r\n"
        "[Group#]\r\n"
        "@a comment\r\n"
        "Name=maj;Chord=-3321-;Finger=-4321-;Root=5;\r\n"
        "Name=;Chord=022000;Root=4;\r\n"
        "Chord=022000;Root=4;\r\n"
        "Name=m;Chord=022000;Finger=134111;Root=4;\r\n"
        "[AddG##]\n"
        "Name=7;Chord=020100;Root=4;\n"
        "[xGroup#y]\n"
        "Name=7;Chord=020100;Root=4;\n");
    // The stored shape is the normalised one.
    EXPECT_THAT(pairs, ElementsAre(ElementsAre("-2210-", "022000"), ElementsAre("020100")));

    // The built-in text must give exactly fifty groups of two chords each, one per map cell.
    const PairGroups builtIn = BuiltInPairGroups();
    ASSERT_EQ(builtIn.size(), 50u);
    EXPECT_THAT(builtIn[0], ElementsAre("022100", "022000"));
    for (const auto& pair : builtIn) {
        EXPECT_EQ(pair.size(), 2u);
    }
}

TEST(MapSkillText, NineLevelsOfBothChordsAndThePair) {
    const PairGroups pairs = {{"022100", "022000"}, {"020100"}};
    // Single-chord keys are the drill kind digit followed by the fret string. Pair keys list both
    // fret strings, each followed by a comma.
    std::map<std::string, int> levels = {
        {"1022100", 1}, {"2022100", 2}, {"3022100", 3},         {"1022000", 4},
        {"2022000", 5}, {"3022000", 0}, {"1022100,022000,", 3}, {"3022100,022000,", 12}};
    // std::map::operator[] inserts and returns 0 for keys not listed, such as "2022100,022000,",
    // so those drills read as level 0.
    const SkillLevelLookup lookup = [&levels](const std::string& key) { return levels[key]; };
    // First chord 1,2,3, second chord 4,5,0, pair 3,0,12 give "123450" + "3" + "0" + "12". The
    // two-digit 12 makes the text ten characters long.
    EXPECT_EQ(MapSkillText(pairs, 0, lookup), "1234503012");
    EXPECT_EQ(MapSkillText(pairs, 1, lookup), "");  // one chord only
    EXPECT_EQ(MapSkillText(pairs, 2, lookup), "");  // no such pair
    EXPECT_EQ(MapSkillText(pairs, -1, lookup), "");
}

TEST(KnowledgeMapPage, FiftyCellsInTenRowsLinkedToTheirPairs) {
    const PairGroups pairs = {{"022100", "022000"}};
    // Every drill at level 2 gives pair 0 the skill text "222222222". Pairs 1 to 49 do not exist,
    // so they get empty text.
    const std::string page = KnowledgeMapPage(pairs, [](const std::string&) { return 2; });
    EXPECT_THAT(page, StartsWith("<b>Chord Knowledge Map</b> <font size=-1 color=gray>[<a "
                                 "href=HELP>HELP</a>]</font><br><table cellspacing=0 "
                                 "cellpadding=0 bgcolor=silver><tr><td><table cellpadding=0 "
                                 "cellspacing=1><tr><td><a href=\"Group0\"><img "
                                 "src=\"Object=Map;GIndex=0;Skill=222222222;\" height=\"35\" "
                                 "width=\"35\" border=0></a></td><td><a href=\"Group1\">"));
    // Missing pairs still get their cell, with an empty skill text.
    EXPECT_THAT(page, HasSubstr("</tr><tr><td><a href=\"Group5\"><img "
                                "src=\"Object=Map;GIndex=5;Skill=;\""));
    EXPECT_THAT(page, HasSubstr("GIndex=49;Skill=;\" height=\"35\" width=\"35\" border=0></a>"
                                "</td></tr></table></td></tr></table>"));
    // Each hit advances `at` by one so the next search starts past it. The count is exact because
    // each "<tr>" is counted once.
    std::size_t rows = 0;
    for (std::size_t at = 0; (at = page.find("<tr>", at)) != std::string::npos; ++at) {
        ++rows;
    }
    EXPECT_EQ(rows, 11u);  // the frame's row and ten rows of cells
}

TEST(MapBackground, ShowsTheWeakestFingerOrReadingLevelOnceAllAreRated) {
    const Colour white = MakeColour(255, 255, 255);
    const Colour red = MakeColour(255, 0, 0);
    const Colour yellow = MakeColour(255, 255, 0);
    const Colour lime = MakeColour(0, 255, 0);
    const Colour blue = MakeColour(0, 0, 255);
    struct Case {
        const char* skill;
        Colour colour;
    };
    // Only the 1st, 2nd, 4th, 5th, 7th and 8th characters (finger training and reading) decide the
    // colour. A 0 among them keeps the cell white as unrated, while a 0 in an ear-training
    // position does not.
    const Case cases[] = {
        {"111222333", red},  // the ear-training 3s do not count
        {"112112112", red},    {"444444444", blue},
        {"555555555", white},  {"303303303", white},  // a 0 wins
        {"223223220", yellow}, {"334334330", lime},
        {"22222222", white},                         // eight levels are not enough
        {"", white},           {"5555555551", red},  // the test runs over the whole text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapBackgroundColour(c.skill), c.colour) << c.skill;
    }
    // Level '3' alone is lime. Both '5' and a non-digit character fall back to white.
    EXPECT_EQ(MapLevelColour('3'), lime);
    EXPECT_EQ(MapLevelColour('5'), white);
    EXPECT_EQ(MapLevelColour('x'), white);
}

}  // namespace
}  // namespace kelwise
