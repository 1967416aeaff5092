/*
 * Checks TypeRank against the listed order, and checks the archive and family orders one criterion
 * at a time. The chords are built from record text with ChordFromText.
 */
#include "chords/chord_order.h"

#include <gtest/gtest.h>

#include "chords/chord_record.h"
#include "chords/chord_test_support.h"

namespace kelwise {
namespace {

TEST(ChordOrder, TypeRankIsThePlaceInTheOrderAndUnlistedNamesComeLast) {
    // Ranks need an exact match: upper case and a trailing space fall to 100 like an unknown name,
    // while the empty name has its listed place, 58.
    const struct {
        const char* name;
        int rank;
    } cases[] = {
        {"maj", 0}, {"maj7", 1},    {"7", 15},    {"m", 33},     {"b5", 57},
        {"", 58},   {"7b9b5", 100}, {"MAJ", 100}, {"maj ", 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TypeRank(c.name), c.rank) << '"' << c.name << '"';
    }
}

TEST(ChordOrder, ArchiveOrderCriteriaInTurn) {
    const struct {
        const char* first;
        const char* second;
        const char* why;
    } cases[] = {
        {"Name=maj7;Chord=---000;Root=7;", "Name=7;Chord=022100;Root=4;", "type"},
        {"Name=b5;Chord=---000;Root=7;", "Name=7b9b5;Chord=022100;Root=4;", "unlisted type"},
        {"Name=7;Chord=022100;Root=4;", "Name=7;Chord=-02220;Root=9;", "root on string 6"},
        {"Name=m;Chord=-0000-;Root=9;", "Name=m;Chord=-0000-;Root=2;", "root on string 5"},
        {"Name=m;Chord=-00000;Root=2;", "Name=m;Chord=--0000;Root=2;", "reaches string 5"},
        {"Name=m;Chord=--021-;Root=2;", "Name=m;Chord=--0211;Root=2;", "fewer strings"},
        {"Name=m;Chord=--0101;Root=2;", "Name=m;Chord=--0201;Root=2;", "fret string bytes"},
    };
    // Each pair differs first in the criterion it names. The order is checked both ways, so a
    // comparison returning the same sign for either order fails.
    for (const auto& c : cases) {
        const TDAXChord a = ChordFromText(c.first);
        const TDAXChord b = ChordFromText(c.second);
        EXPECT_LT(ArchiveOrder(a, b), 0) << c.why;
        EXPECT_GT(ArchiveOrder(b, a), 0) << c.why;
    }
    // One shape with one lowest root string is one place, whatever else differs.
    EXPECT_EQ(ArchiveOrder(ChordFromText("Name=m;Chord=022000;Root=4;Family=3;In100=1;"),
                           ChordFromText("Name=m;Chord=022000;Root=4;Fret=5;")),
              0);
}

TEST(ChordOrder, FamilyOrderPutsFamilyAndHundredMembershipBeforeShape) {
    // family3In100 has family2's shape and differs from family3 only in In100, so only the family
    // number or In100 can decide these comparisons.
    const TDAXChord family2 = ChordFromText("Name=m;Chord=022000;Root=4;Family=2;");
    const TDAXChord family3 = ChordFromText("Name=m;Chord=-02210;Root=9;Family=3;");
    const TDAXChord family3In100 = ChordFromText("Name=m;Chord=022000;Root=4;Family=3;In100=1;");
    EXPECT_LT(FamilyOrder(family2, family3), 0);
    EXPECT_LT(FamilyOrder(family3In100, family3), 0);
    // "maj" ranks before "m", so the type outweighs family 9 against family 2.
    EXPECT_LT(FamilyOrder(ChordFromText("Name=maj;Chord=-02220;Root=9;Family=9;"), family2), 0);
}

}  // namespace
}  // namespace kelwise
