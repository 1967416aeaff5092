/*
 * Tests the chord archive through its public calls only. They cover loading the built-ins into
 * reading order with families numbered by first appearance, and hundred-family marking through
 * each chord's owner. They also cover reading user text line by line with duplicate removal
 * reported to the sink, Delete keeping matches and the stored text in step, family renumbering and
 * assignment, FindForKey's moves and bounds, and the spelling FirstMatchText appends. StoredTexts
 * records every hand-off to the sink so a test can count stores. Records flattens the archive to
 * its record strings so a whole order, with the defaults ToText writes out, can be compared at
 * once.
 */
#include "chords/chord_archive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "chords/chord_order.h"
#include "storage/error_log.h"

namespace kelwise {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The number of chords LoadBuiltIns is expected to yield; user-chord tests count what survives
// loading against it.
constexpr int kBuiltIns = 451;

// The user text the archive stored through its sink, one entry per store.
struct StoredTexts {
    // One entry per call of the sink, so the size counts stores and an empty entry is a store of
    // an empty user text.
    std::vector<std::string> texts;
    // The lambda captures this, so the StoredTexts object must outlive every call the archive
    // makes through the sink.
    TDAXChords::UserTextSink Sink() {
        return [this](const std::string& text) { texts.push_back(text); };
    }
};

// ToText writes defaults such as Finger=------ and Fret=0, so expected records list those fields
// too.
std::vector<std::string> Records(const TDAXChords& archive) {
    std::vector<std::string> records;
    for (int i = 0; i < archive.Count(); ++i) {
        records.push_back(archive.Get(i)->ToText());
    }
    return records;
}

TEST(ChordArchive, BuiltInsLoadIntoReadingOrderWithFamiliesNumberedInThatOrder) {
    TDAXChords archive;
    archive.LoadBuiltIns();
    ASSERT_EQ(archive.Count(), kBuiltIns);
    EXPECT_EQ(archive.HundredCount(), 126);
    EXPECT_EQ(archive.HundredFamilies().size(), 126u);
    EXPECT_EQ(archive.UserText(), "");

    // Sorted order, except that the first five places hold the sorted chords 2, 3, 4, 1, 0.
    const int sorted[] = {4, 3, 0, 1, 2};
    // The places 4, 3, 0, 1, 2 hold the sorted chords 0..4 in ascending order, so each neighbour
    // pair of that walk must be in order; place 2 holds the last of the five, which is why it is
    // then compared with place 5.
    for (int k = 0; k + 1 < 5; ++k) {
        EXPECT_LE(ArchiveOrder(*archive.Get(sorted[k]), *archive.Get(sorted[k + 1])), 0) << k;
    }
    EXPECT_LE(ArchiveOrder(*archive.Get(2), *archive.Get(5)), 0);
    // From place 5 on the archive is plainly sorted; <= 0 lets equal neighbours pass.
    for (int i = 6; i < archive.Count(); ++i) {
        EXPECT_LE(ArchiveOrder(*archive.Get(i - 1), *archive.Get(i)), 0) << i;
    }

    // Families 1..316, each new number one above the largest so far, members sharing it.
    int largest = 0;
    for (int i = 0; i < archive.Count(); ++i) {
        const TDAXChord& chord = *archive.Get(i);
        EXPECT_EQ(chord.Owner, &archive);
        EXPECT_TRUE(chord.BuiltIn);
        EXPECT_EQ(chord.IndexInOwner(), i);
        ASSERT_GE(chord.Family, 1);
        // A family may repeat any earlier number or be exactly one above the largest so far, which
        // is what numbering by first appearance gives; ASSERT ends the test at the first break.
        ASSERT_LE(chord.Family, largest + 1) << i;
        largest = std::max(largest, chord.Family);
    }
    EXPECT_EQ(largest, 316);

    const std::vector<std::string> names = archive.TypeNames();
    // Because archive order sorts by type first, the names come out in type order, with any type
    // outside that order at the end.
    ASSERT_EQ(names.size(), 37u);
    EXPECT_EQ(names.front(), "maj");
    EXPECT_EQ(names[1], "maj7");
    EXPECT_EQ(names.back(), "7b9b5");  // not in the type order: after every listed type
}

TEST(ChordArchive, ChordsOfAHundredFamilyAreMarkedThroughTheirOwner) {
    TDAXChords archive;
    archive.LoadBuiltIns();
    int familyMembers = 0;
    for (int i = 0; i < archive.Count(); ++i) {
        const TDAXChord& chord = *archive.Get(i);
        // A chord counts as in a hundred family when it is flagged In100 itself or its family is
        // one the owner lists; the counter below requires at least one chord marked only through
        // its family.
        EXPECT_EQ(chord.InHundredFamily(), chord.In100 || archive.HasHundredFamily(chord.Family));
        familyMembers += !chord.In100 && chord.InHundredFamily() ? 1 : 0;
    }
    EXPECT_GT(familyMembers, 0);
    // Zero and negative family numbers are never hundred families, so a chord with Family=0 is
    // marked only by its own In100 flag.
    EXPECT_FALSE(archive.HasHundredFamily(0));
    EXPECT_FALSE(archive.HasHundredFamily(-1));
}

TEST(ChordArchive, UserTextIsReadLineByLineAndDuplicatesLeaveTheStoredText) {
    // A user line matching a built-in 7#9; duplicate removal is expected to keep the built-in and
    // drop this line.
    const std::string builtInCopy =
        "Name=7#9;Chord=-1012-;Finger=-2134-;Root=10;Family=106;In100=1;Fret=2;Sharp=1;";
    const std::string text =
        "Name=m7;Chord=-0202-;Finger=-1314-;Root=9;Comment=first;Fret=5;\r\n"
        "\r\n"
        "Chord=022100;Finger=134211;Root=4;\r\n"  // no name: not a chord
        "name=foo;Chord=--0232;Root=2;\n"         // any letter case, a bare LF
        + builtInCopy + "\r\n" +
        "Name=maj;Chord=022100;Fret=2;\r\n" +  // no root: the lowest note's, so a built-in copy
        "Name=m7;Chord=-0202-;Finger=-1314-;Root=9;Comment=second;Fret=7;\r\n";
    ErrorLog log;
    TDAXChords archive(&log);
    StoredTexts stored;
    archive.SetUserTextSink(stored.Sink());
    archive.LoadBuiltIns();
    archive.LoadUserChords(text);

    // Of the seven lines only the first m7 and foo remain: the blank and nameless lines are not
    // chords, the 7#9 and maj lines lose to built-ins, and the second m7, differing only in
    // Comment and Fret, loses to the first.
    ASSERT_EQ(archive.Count(), kBuiltIns + 2);
    // The built-in 7#9 wins over its copy, the first of two identical user chords stays, and
    // an unknown type sorts after every listed type.
    EXPECT_EQ(archive.UserText(),
              "Name=m7;Chord=-0202-;Finger=-1314-;Root=9;Family=0;Comment=first;Fret=5;\r\n"
              "Name=foo;Chord=--0232;Finger=------;Root=2;Family=0;Fret=0;\r\n");
    // Finds foo and checks that every chord after it has an unlisted type; the check on foo - 1
    // then shows foo sits inside the unlisted run, after 7b9b5, not at its start.
    int foo = -1;
    for (int i = 0; i < archive.Count(); ++i) {
        if (archive.Get(i)->Name == "foo") {
            foo = i;
        } else if (foo >= 0) {
            EXPECT_EQ(TypeRank(archive.Get(i)->Name), kUnlistedTypeRank);
        }
    }
    EXPECT_EQ(TypeRank(archive.Get(foo - 1)->Name), kUnlistedTypeRank);
    EXPECT_EQ(archive.TypeNames().back(), "foo");
    // Exactly one store: duplicate removal rewrote the user text once, and what was stored equals
    // what UserText now returns.
    ASSERT_EQ(stored.texts.size(), 1u);
    EXPECT_EQ(stored.texts[0], archive.UserText());
    // Both the load and the duplicate removal leave log entries named after their method.
    EXPECT_THAT(log.LogText(), HasSubstr("TDAXChords.LoadUserChords"));
    EXPECT_THAT(log.LogText(), HasSubstr("TDAXChords.RemoveDuplicates"));

    // Loading the stored text again changes nothing and stores nothing.
    archive.LoadUserChords(stored.texts[0]);
    // The stored text has no duplicates left, so reloading it keeps both chords and hands nothing
    // to the sink.
    EXPECT_EQ(archive.Count(), kBuiltIns + 2);
    EXPECT_EQ(stored.texts.size(), 1u);

    // An empty text leaves the built-ins.
    archive.LoadUserChords("");
    // An empty text replaces the user chords by none, leaving only the built-ins.
    EXPECT_EQ(archive.Count(), kBuiltIns);
    EXPECT_EQ(archive.UserText(), "");
}

TEST(ChordArchive, DuplicatesInTheRearrangedFirstPlacesAreFoundToo) {
    // Sorted by the string of the lowest root: 6, 5, 5 (a user copy of a built-in), 4, 3, 2, 1.
    // The first places become sorted 2, 3, 4, 1, 0, which parts the two identical chords.
    TDAXChords archive;
    StoredTexts stored;
    archive.SetUserTextSink(stored.Sink());
    // No LoadBuiltIns here: these six are the whole built-in set, appended in call order by
    // AddText without sorting.
    for (const char* text : {"Name=maj;Chord=022100;Root=4;", "Name=maj;Chord=--0232;Root=2;",
                             "Name=maj;Chord=---000;Root=7;", "Name=maj;Chord=----00;Root=11;",
                             "Name=maj;Chord=-----0;Root=4;", "Name=maj;Chord=-02220;Root=9;"}) {
        archive.AddText(text, true);
    }
    // Differs from the last built-in only by Comment, so it is a duplicate; its removal stores an
    // empty user text exactly once.
    archive.LoadUserChords("Name=maj;Chord=-02220;Root=9;Comment=mine;");
    EXPECT_EQ(archive.Count(), 6);
    EXPECT_EQ(archive.UserText(), "");
    EXPECT_THAT(stored.texts, ElementsAre(""));
}

TEST(ChordArchive, DeleteRewritesTheStoredTextOnlyForUserChords) {
    TDAXChords archive;
    StoredTexts stored;
    archive.SetUserTextSink(stored.Sink());
    archive.LoadBuiltIns();
    archive.LoadUserChords("Name=zz1;Chord=022100;Root=4;\r\nName=zz2;Chord=022000;Root=4;\r\n");
    ASSERT_EQ(archive.Count(), kBuiltIns + 2);

    // Both indices are out of range, so Delete ignores them and the count stays.
    archive.Delete(archive.Count());  // out of range
    archive.Delete(-1);
    EXPECT_EQ(archive.Count(), kBuiltIns + 2);

    // A built-in chord that is found by a search goes from the matches too.
    archive.FindForKey("maj", 0, 0, 15);
    const TDAXChord* first = archive.Matches().front();
    const int in100 = archive.HundredCount();
    // Matches holds raw pointers to archive chords, so deleting one must also drop it there; the
    // check below only compares the old address and never reads through it.
    archive.Delete(first->IndexInOwner());
    EXPECT_EQ(std::count(archive.Matches().begin(), archive.Matches().end(), first), 0);
    // The hundred-family list is kept in step with HundredCount after the delete, and the count
    // can stay or fall but never rise.
    EXPECT_EQ(archive.HundredFamilies().size(), static_cast<std::size_t>(archive.HundredCount()));
    EXPECT_LE(archive.HundredCount(), in100);
    // Deleting a built-in chord leaves the user text untouched, so nothing reaches the sink.
    EXPECT_TRUE(stored.texts.empty());

    for (int i = 0; i < archive.Count(); ++i) {
        if (archive.Get(i)->Name == "zz1") {
            archive.Delete(i);
        }
    }
    // One store, holding the remaining user chord zz2 with its defaults written out.
    EXPECT_THAT(stored.texts,
                ElementsAre("Name=zz2;Chord=022000;Finger=------;Root=4;Family=0;Fret=0;\r\n"));
}

TEST(ChordArchive, RenumberingNumbersFamiliesByFirstAppearance) {
    TDAXChords archive;
    for (int family : {7, 0, 3, 7, 1000005, -2, 3, 5}) {
        archive.AddText("Name=m;Chord=022000;Root=4;Family=" + std::to_string(family) + ";", false);
    }
    // Positive families are renumbered 1, 2, 3, ... by first appearance: 7→1, 3→2, 1000005→3, 5→4,
    // with repeats sharing their number; 0 and -2 are left as they were.
    archive.RenumberFamilies();
    std::vector<int> families;
    for (int i = 0; i < archive.Count(); ++i) {
        families.push_back(archive.Get(i)->Family);
    }
    EXPECT_THAT(families, ElementsAre(1, 0, 2, 1, 3, -2, 2, 4));
}

TEST(ChordArchive, MissingFamiliesAreNumberedAfterTheLargestAndFamilyOrderSorts) {
    TDAXChords archive;
    // On an empty archive the next family is 1.
    EXPECT_EQ(archive.NextFamily(), 1);
    archive.AddText("Name=m;Chord=022000;Root=4;Family=0;", false);
    archive.AddText("Name=maj;Chord=022100;Root=4;Family=9;", false);
    archive.AddText("Name=maj;Chord=-02220;Root=9;Family=0;", false);
    archive.AddText("Name=maj;Chord=--0232;Root=2;Family=9;In100=1;", false);
    // One above the largest family present, 9.
    EXPECT_EQ(archive.NextFamily(), 10);
    // Expected: the Family=0 chords get 10 (the m, added first) and 11 (the second one), and the
    // result keeps the maj chords before the m, family 9 before 11, and the In100 chord of family
    // 9 ahead of its partner.
    archive.SortByFamily();
    EXPECT_THAT(Records(archive),
                ElementsAre("Name=maj;Chord=--0232;Finger=------;Root=2;Family=9;In100=1;Fret=0;",
                            "Name=maj;Chord=022100;Finger=------;Root=4;Family=9;Fret=0;",
                            "Name=maj;Chord=-02220;Finger=------;Root=9;Family=11;Fret=0;",
                            "Name=m;Chord=022000;Finger=------;Root=4;Family=10;Fret=0;"));
}

TEST(ChordArchive, FindForKeyMovesTheListedTypesIntoTheKeyWithinTheFrets) {
    TDAXChords archive;
    archive.LoadBuiltIns();
    // A user minor chord at the nut, which cannot move; it fits only in key 9.
    archive.LoadUserChords("Name=m;Nut=1;Chord=002210;Finger=002310;Root=9;");
    const struct {
        const char* types;
        int key;
        int low;
        int high;
    } cases[] = {{"m7", 0, 0, 15}, {"m7", 0, 5, 8}, {"m7, 7", 7, 0, 15},
                 {"m", 9, 0, 15},  {"m", 0, 0, 15}, {"m", 14, 3, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.types) + " in " + std::to_string(c.key));
        // Wrapping in ", " and "," lets a name be matched whole: for "m7, 7" the text is ", m7,
        // 7,", so ", m," is not found and plain minor chords stay out.
        const std::string listed = std::string(", ") + c.types + ",";
        archive.FindForKey(c.types, c.key, c.low, c.high);
        std::set<const TDAXChord*> matched(archive.Matches().begin(), archive.Matches().end());
        for (int i = 0; i < archive.Count(); ++i) {
            const TDAXChord& chord = *archive.Get(i);
            if (listed.find(", " + chord.Name + ",") == std::string::npos) {
                EXPECT_FALSE(matched.contains(&chord));
                continue;
            }
            // A nut chord fits only when its root already is the key; a movable chord fits when
            // frets Fret..Fret+Width-1 lie within low..high, e.g. Width 3 at Fret 5 covers 5..7
            // and fits in 5..8.
            const bool fits = chord.Nut
                                  ? chord.Root == c.key % 12
                                  : chord.Fret >= c.low && chord.Fret + chord.Width - 1 <= c.high;
            EXPECT_EQ(matched.contains(&chord), fits) << chord.ToText();
            // Every listed movable chord is moved to sound in the key even when it falls outside
            // the bounds; a nut chord only sounds in the key when it matched.
            if (fits || !chord.Nut) {
                EXPECT_EQ(chord.SoundingRoot(), c.key % 12) << chord.ToText();
            }
            if (chord.Nut) {
                EXPECT_EQ(chord.Fret, 0);
            }
        }
        // Matches run by position, and by archive order within the same position.
        for (std::size_t k = 1; k < archive.Matches().size(); ++k) {
            const TDAXChord& a = *archive.Matches()[k - 1];
            const TDAXChord& b = *archive.Matches()[k];
            EXPECT_TRUE(a.Fret < b.Fret || (a.Fret == b.Fret && ArchiveOrder(a, b) <= 0));
        }
    }
    // Every built-in m7 fits somewhere on frets 0..15.
    archive.FindForKey("m7", 0, 0, 15);
    // All 22 built-in m7 shapes fit somewhere between frets 0 and 15 in key 0.
    EXPECT_EQ(archive.Matches().size(), 22u);
    archive.FindForKey("nothing", 0, 0, 15);
    // An unknown type name clears the matches left from the search before.
    EXPECT_TRUE(archive.Matches().empty());
}

TEST(ChordArchive, FirstMatchTextCarriesTheCallersSpelling) {
    TDAXChords archive;
    archive.LoadBuiltIns();
    for (bool sharp : {false, true}) {
        // The record must end with one Sharp field, the caller's, whatever spelling the archive
        // chord had.
        const std::string text = archive.FirstMatchText("7#9", 5, sharp);
        EXPECT_THAT(text, HasSubstr("Name=7#9;"));
        EXPECT_TRUE(text.ends_with(sharp ? "Sharp=1;" : "Sharp=0;")) << text;
        EXPECT_EQ(text.find("Sharp="), text.rfind("Sharp=")) << text;
        TDAXChord chord;
        chord.FromText(text);
        EXPECT_EQ(chord.Sharp, sharp);
        // Read back, the record keeps that spelling and sounds in key 5.
        EXPECT_EQ(chord.SoundingRoot(), 5);
    }
    EXPECT_THAT(archive.FirstMatchText("m", 0, false), Not(HasSubstr("Sharp=1;")));
    // With no chord of the type the result is an empty string.
    EXPECT_EQ(archive.FirstMatchText("nothing", 0, true), "");
}

}  // namespace
}  // namespace kelwise
