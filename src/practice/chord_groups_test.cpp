/*
 * Checks the reading and writing of group text, the group list's bookkeeping, chord numbering, the
 * rendered group pages, picture lookup, link handling and the profile round trip. GroupsTest gives
 * each test a fresh profile, a manual clock, a page context built from them and an empty TGroups.
 * After LoadText(kTwoPairs) the list holds the eight beginners' groups, with identities 1 to 8,
 * followed by the two pairs at indexes 8 and 9 with identities 9 and 10. GroupLinksTest adds one
 * user group with identity 11 and records what the host, the dialogs and the busy cursor see.
 */
#include "practice/chord_groups.h"
#include "base/html_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include "testing/scripted_dialogs.h"

#include "base/busy_cursor.h"
#include "base/html_text.h"
#include "base/platform.h"
#include "chords/builtin_texts.h"
#include "chords/chord_archive.h"
#include "chords/diagram_names.h"
#include "practice/dax_user.h"
#include "practice/skill_records.h"
#include "practice/user_settings.h"
#include "storage/error_log.h"
#include "testing/manual_scheduler.h"

namespace kelwise {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::string_view kCrLf = "\r\n";

// Two pairs that share their first chord, as the built-in pairs do.
constexpr std::string_view kTwoPairs =
    "[Group#]\r\n"
    "Name=maj;Chord=022100;Finger=134211;Root=4;\r\n"
    "Name=m;Chord=022000;Finger=134111;Root=4;\r\n"
    "[Group#]\r\n"
    "Name=maj;Chord=022100;Finger=134211;Root=4;\r\n"
    "Name=7sus4;Chord=--0213;Finger=--1324;Root=2;\r\n";
// How a pair chord's record reads back in links.
constexpr std::string_view kMajorRecord =
    "Name=maj;Chord=022100;Finger=134211;Root=4;Family=0;Fret=0;";
constexpr std::string_view kMinorRecord =
    "Name=m;Chord=022000;Finger=134111;Root=4;Family=0;Fret=0;";

// Builds the skill icon markup a page puts before a drill link: level is the skill digit, key is
// the drill kind digit followed by the chord keys.
std::string Icon(std::string_view level, std::string_view key) {
    return "<img border=0 src=\"ChordSkill" + std::string(level) +
           "\" Height=11 Width=11 transp align=middle alt=\"" + std::string(key) + "\">";
}

// Each call is recorded with " (busy)" appended while the busy cursor is held, so tests can tell
// which host calls run under it.
class RecordingHost : public GroupLinkHost {
  public:
    explicit RecordingHost(BusyCursor& busy) : busy_(busy) {}
    void StopAll() override { calls.push_back("StopAll" + Busy()); }
    void RebuildHundredPage() override { calls.push_back("Rebuild" + Busy()); }
    void OpenNewGroupDialog() override { calls.push_back("NewGroup" + Busy()); }
    std::vector<std::string> calls;

  private:
    std::string Busy() const { return busy_.Depth() > 0 ? " (busy)" : ""; }
    BusyCursor& busy_;
};

// Keeps every text handed over, so a test can count how often the viewer was given a page.
class RecordingViewer : public GroupPageViewer {
  public:
    void LoadKeepingScroll(std::string_view html) override { pages.emplace_back(html); }
    std::vector<std::string> pages;
};

class GroupsTest : public ::testing::Test {
  protected:
    // The context is bound to the fixture's user and clock; tests change its drill keys and
    // diagram settings before asking for a page.
    GroupsTest() : context{user, clock} {}

    std::string HundredPage() { return groups.Page(false, context); }

    // The group with this header among the groups of one kind, by position.
    TGroup* Nth(bool (TGroup::*kind)() const, int n) {
        for (int i = 0; i < groups.Count(); ++i) {
            TGroup* group = groups.Get(i);
            if ((group->*kind)() && n-- == 0) {
                return group;
            }
        }
        return nullptr;
    }

    TDAXUser user;
    ManualScheduler clock;
    GroupPageContext context;
    TGroups groups;
};

// --- group text

TEST(GroupText, HeadersCommentsAndRecords) {
    const std::vector<GroupTextEntry> read = ReadGroupText(
        "Name=lost;Chord=022100;\r\n"  // before any group
        "[Basic##Info;Cols=3;##] trailing text\r\n"
        "@first comment\r\n"
        "Name=maj;Chord=022100;\r\n"
        "just a line\r\n"
        "\r\n"
        "[AddG##\n"  // no closing bracket, plain line feeds
        "@\n"
        "NAME=m;Chord=022000;\n");
    // Two groups: the record before the first header, "just a line" and the blank line are all
    // dropped.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].header, "Basic##Info;Cols=3;##");
    EXPECT_EQ(read[0].comment, "first comment");
    EXPECT_THAT(read[0].records, ElementsAre("Name=maj;Chord=022100;"));
    // Without a closing bracket the header keeps the whole rest of its line, plain line feeds
    // split lines too, and the lone "@" gives an empty comment.
    EXPECT_EQ(read[1].header, "AddG##");
    EXPECT_EQ(read[1].comment, "");
    EXPECT_THAT(read[1].records, ElementsAre("NAME=m;Chord=022000;"));

    // Long comments are cut.
    const std::string longComment = "[Group#]\r\n@" + std::string(20000, 'c');
    // A 20000-character comment is cut to kMaxGroupComment.
    EXPECT_EQ(ReadGroupText(longComment)[0].comment.size(), kMaxGroupComment);
}

TEST(GroupText, WrittenFormReadsBackAndRecordsWithoutNameAreDropped) {
    TGroup group;
    group.FromText(
        "[AddS##]\r\n@fingers 1-4 %\r\nName=maj;Chord=022100;Finger=134211;Root=4;Offset=2;\r\n"
        "Name=;Chord=022000;\r\nChord=022000;\r\nName=m;Chord=022000;Root=4;\r\n");
    // Of the four records only two count: "Name=;" has an empty name, and "Chord=022000;" has no
    // "ame=".
    EXPECT_EQ(group.Header, "AddS##");
    EXPECT_EQ(group.GetComment(), "fingers 1-4 %");
    ASSERT_EQ(group.Count(), 2);
    EXPECT_EQ(group.Get(0)->Offset, 2);
    const std::string text = group.ToText();
    // The expected text shows each record as the chord writes it back, with the fields it adds, so
    // the round trip is checked against this written form rather than the input.
    EXPECT_EQ(text,
              "[AddS##]\r\n@fingers 1-4 %\r\n"
              "Name=maj;Chord=022100;Finger=134211;Root=4;Family=0;Offset=2;Fret=0;\r\n"
              "Name=m;Chord=022000;Finger=------;Root=4;Family=0;Fret=0;\r\n");
    TGroup copy;
    copy.FromText(text);
    EXPECT_EQ(copy.ToText(), text);

    // A comment never breaks the line it is written on.
    group.SetComment("one\r\n[Group#]\r\nName=maj;Chord=022100;");
    TGroup reread;
    reread.FromText(group.ToText());
    // Still two chords and the same header: each CR and LF became a space, which is why "one" is
    // followed by two spaces.
    EXPECT_EQ(reread.Count(), 2);
    EXPECT_EQ(reread.Header, "AddS##");
    EXPECT_EQ(reread.GetComment(), "one  [Group#]  Name=maj;Chord=022100;");
}

TEST(GroupText, KindsAndColumnsFromTheHeader) {
    struct Case {
        std::string_view header;
        bool basic, pair, added, study, addedStudy;
        int columns;
    };
    // "AddS##" is a study as well as an added study, "Cols=0" and "Cols=x" fall back to 2 columns,
    // and a header naming no kind is none of them.
    const Case cases[] = {
        {"Group#", false, true, false, false, false, 2},
        {"Basic##Info;Cols=3;##", true, false, false, false, false, 3},
        {"Basic##Info;##", true, false, false, false, false, 2},
        {"Basic##Info;Cols=0;##", true, false, false, false, false, 2},
        {"Basic##Info;Cols=x;##", true, false, false, false, false, 2},
        {"AddG##", false, false, true, false, false, 2},
        {"AddS##", false, false, false, true, true, 2},
        {"Study#7", false, false, false, true, false, 2},
        {"Something", false, false, false, false, false, 2},
    };
    for (const Case& c : cases) {
        const TGroup group{std::string(c.header)};
        EXPECT_EQ(group.IsBasic(), c.basic) << c.header;
        EXPECT_EQ(group.IsPair(), c.pair) << c.header;
        EXPECT_EQ(group.IsAdded(), c.added) << c.header;
        EXPECT_EQ(group.IsStudy(), c.study) << c.header;
        EXPECT_EQ(group.IsAddedStudy(), c.addedStudy) << c.header;
        EXPECT_EQ(group.Columns(), c.columns) << c.header;
    }
}

TEST(GroupText, KeySwapAndDelete) {
    TGroup group;
    group.FromText(
        "[Group#]\r\nName=maj;Chord=022100;\r\nName=m;Chord=022000;\r\nName=7;Chord=020100;\r\n");
    EXPECT_EQ(group.GroupKey(), "022100,022000,020100,");
    // Swapping the first and last reverses the three keys.
    group.Swap(0, 2);
    EXPECT_EQ(group.GroupKey(), "020100,022000,022100,");
    // Swap with index 3 or -1 and DeleteChord(5) are out of range and change nothing;
    // DeleteChord(1) removes 022000.
    group.Swap(0, 3);
    group.Swap(-1, 0);
    group.DeleteChord(1);
    group.DeleteChord(5);
    EXPECT_EQ(group.GroupKey(), "020100,022100,");
    EXPECT_EQ(group.Get(2), nullptr);
    // A group made outside a list has no owner, so its position is -1.
    EXPECT_EQ(group.Index(), -1);
    group.ClearChords();
    // With no chords the key is empty, not a lone comma.
    EXPECT_EQ(group.GroupKey(), "");
}

// --- the list

TEST_F(GroupsTest, BuiltInGroupsAreTheBeginnersThenTheFiftyPairs) {
    groups.LoadText(HundredGroupText());
    // 58 groups: indexes 0 to 7 are beginners' groups and 8 to 57 are pairs of two chords, each
    // reporting its own position.
    ASSERT_EQ(groups.Count(), 58);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(groups.Get(i)->IsBasic()) << i;
    }
    for (int i = 8; i < 58; ++i) {
        EXPECT_TRUE(groups.Get(i)->IsPair()) << i;
        EXPECT_EQ(groups.Get(i)->Count(), 2) << i;
        EXPECT_EQ(groups.Get(i)->Index(), i);
    }
    EXPECT_EQ(groups.Get(8)->GroupKey(), "022100,022000,");
    EXPECT_EQ(groups.Get(6)->Count(), 9);
    // The seventh beginners' group holds nine chords and its header asks for three columns.
    EXPECT_EQ(groups.Get(6)->Columns(), 3);
    // Beginners' chords carry their Nome and Nut values from the built-in text.
    EXPECT_EQ(groups.Get(0)->Get(0)->Nome, "G");
    EXPECT_TRUE(groups.Get(0)->Get(0)->Nut);
    EXPECT_EQ(groups.Get(58), nullptr);
    EXPECT_EQ(groups.Get(-1), nullptr);

    // Every identity differs.
    std::set<std::uint64_t> ids;
    for (int i = 0; i < groups.Count(); ++i) {
        ids.insert(groups.Get(i)->Id());
    }
    // 58 distinct identities show that Append gave each group its own.
    EXPECT_EQ(ids.size(), 58u);
}

TEST_F(GroupsTest, AddCopyRemoveAndSelection) {
    // Ten groups: the eight beginners' groups, then the two pairs.
    groups.LoadText(kTwoPairs);
    EXPECT_EQ(groups.Selected, -1);
    TGroup* added = groups.AddGroup("AddG##", "Name=maj;Chord=022100;\r\nName=m;Chord=022000;");
    EXPECT_EQ(added->Count(), 2);
    // The added group is appended at index 10 and selected.
    EXPECT_EQ(groups.Selected, 10);
    TGroup* copy = groups.CopyGroup(*added);
    EXPECT_EQ(groups.Selected, 11);
    EXPECT_EQ(copy->ToText(), added->ToText());
    EXPECT_NE(copy->Id(), added->Id());

    const std::uint64_t removedId = added->Id();
    groups.Remove(added);
    EXPECT_EQ(groups.Count(), 11);
    // Removing index 10 while index 11 is selected shifts the selection down to 10.
    EXPECT_EQ(groups.Selected, 10);
    EXPECT_EQ(groups.FindById(removedId), nullptr);
    groups.Remove(copy);
    // The copy, now at the selected index 10, is removed, so the selection is cleared.
    EXPECT_EQ(groups.Selected, -1);
    TGroup outsider;
    groups.Remove(&outsider);
    // A group that is not in the list is ignored, leaving the ten loaded groups.
    EXPECT_EQ(groups.Count(), 10);
    // An identity is never given twice in a run.
    EXPECT_GT(groups.AddGroup("AddG##", "")->Id(), removedId);
}

TEST_F(GroupsTest, ContainsKeyInGroupsAndMarking) {
    groups.LoadText(kTwoPairs);
    TDAXChord major;
    // Fret and Family differ from the pair's record, yet name, root, shape and In100 are enough to
    // match.
    major.FromText("Name=maj;Chord=022100;Finger=134211;Root=4;In100=1;Fret=8;Family=1;");
    EXPECT_TRUE(groups.Contains(major));
    groups.MarkIfGrouped(major);
    EXPECT_EQ(major.GroupMark, 8);

    TDAXChord other = major;
    // The same chord without In100 never matches, and marking it leaves GroupMark alone.
    other.In100 = false;
    other.GroupMark = 0;
    EXPECT_FALSE(groups.Contains(other));
    groups.MarkIfGrouped(other);
    EXPECT_EQ(other.GroupMark, 0);
    // Same shape and root under another name is not the pair's chord.
    other.FromText("Name=7;Chord=022100;Root=4;In100=1;");
    EXPECT_FALSE(groups.Contains(other));

    EXPECT_TRUE(groups.KeyInGroups("--0213"));
    EXPECT_TRUE(groups.KeyInGroups("320033"));  // a beginners' chord
    EXPECT_FALSE(groups.KeyInGroups("--0214"));
}

TEST_F(GroupsTest, PruneKeepsOnlyTheArchivesHundredChords) {
    groups.LoadText(kTwoPairs);
    TDAXChords archive;
    // Only maj is flagged In100; m is in the archive but not among the hundred.
    archive.AddText("Name=maj;Chord=022100;Finger=134211;Root=4;In100=1;Fret=8;", true);
    archive.AddText("Name=m;Chord=022000;Finger=134111;Root=4;Fret=8;", true);
    groups.PruneToHundred(archive);
    // Both pairs keep only their maj chord; the second pair's 7sus4 is not in the archive at all.
    EXPECT_EQ(groups.Get(8)->GroupKey(), "022100,");
    EXPECT_EQ(groups.Get(9)->GroupKey(), "022100,");
    // No beginners' chord is in this archive, so the first beginners' group is emptied.
    EXPECT_EQ(groups.Get(0)->Count(), 0);
}

TEST_F(GroupsTest, CommentList) {
    // The three groups follow the eight beginners' groups, so they are numbered 9, 10 and 11.
    groups.LoadText("[Group#]\r\n@Barre chords\r\n[Group#]\r\n[Group#]\r\n@Open\r\n");
    // Only the groups with comments, with no separator between entries.
    EXPECT_EQ(groups.CommentList(false), "9. Barre chords11. Open");
    // With all, groups without comments are listed too, as a bare "8. " or "10. ".
    EXPECT_THAT(groups.CommentList(true), HasSubstr("8. 9. Barre chords10. 11. Open"));
}

// --- numbering

TEST_F(GroupsTest, ChordsMetBeforeKeepTheirNumberAndShowInGrey) {
    groups.LoadText(kTwoPairs);
    // The added m shares name, shape and root with the first pair's m; the second m has another
    // shape and root.
    groups.AddGroup("AddG##", "Name=m;Chord=022000;Root=4;\r\nName=m;Chord=-02210;Root=9;");
    groups.NumberChords();
    const TGroup& first = *groups.Get(8);
    const TGroup& second = *groups.Get(9);
    const TGroup& added = *groups.Get(10);
    EXPECT_EQ(first.Get(0)->ChordNumber, 0);
    EXPECT_EQ(first.Get(1)->ChordNumber, 1);
    // The second pair's maj was met in the first pair, so it keeps number 0 and is its first
    // repeat.
    EXPECT_EQ(second.Get(0)->ChordNumber, 0);
    EXPECT_EQ(second.Get(0)->Repeat, 1);
    EXPECT_EQ(second.Get(1)->ChordNumber, 2);
    // The added group's first chord repeats the first pair's m, number 1.
    EXPECT_EQ(added.Get(0)->ChordNumber, 1);
    EXPECT_EQ(added.Get(0)->Repeat, 1);
    // Another shape is another chord.
    EXPECT_EQ(added.Get(1)->ChordNumber, 3);
    EXPECT_EQ(added.Get(1)->Repeat, 0);
    // The beginners' chords take no numbers.
    EXPECT_EQ(groups.Get(0)->Get(0)->ChordNumber, 0);
    EXPECT_EQ(groups.Get(0)->Get(0)->Repeat, 0);

    const std::string page = HundredPage();
    // The expectations show page numbers counted from 1: repeats in gray (maj as 1, m as 2), the
    // 7sus4 in black as 3, and the added group's new chord in navy as 4.
    EXPECT_THAT(page, HasSubstr("<font color=gray>1</font>"));
    EXPECT_THAT(page, HasSubstr("<font color=black>3</font>"));
    EXPECT_THAT(page, HasSubstr("<font color=gray>2</font>"));
    EXPECT_THAT(page, HasSubstr("<font color=navy>4</font>"));
}

// --- pages

TEST_F(GroupsTest, PairGroupIsRenderedExactly) {
    // Only the first pair is loaded: the text is cut where the second "[Group#]" header starts.
    groups.LoadText(std::string(kTwoPairs.substr(0, kTwoPairs.find("[Group#]", 1))));
    const std::string page = HundredPage();
    // The diagram itself links to the reading drill (kind 2), the same link as the second drill
    // line.
    const std::string reading = "<a href=\"ChordDrill@2" + std::string(kMajorRecord) + "\">";
    const std::string row1 =
        "<tr valign=top><td valign=top width=1%><font size=6><b><font color=black>1</font></b>"
        "</font></td><td width=1%>" +
        reading +
        "<img src=\"CHORD?C6=022100;Name=maj;Family=0;Root=4\" transp border=0></a></td>"
        "<td width=1% valign=top><font size=3><nobr>&nbsp;<a href=\"ChordDrill@1" +
        std::string(kMajorRecord) + "\">" + Icon("0", "1022100") + std::string(kTallLinkSpace) +
        "Finger training</a><br>&nbsp;" + reading + Icon("0", "2022100") +
        std::string(kTallLinkSpace) + "Reading drill</a><br>&nbsp;<a href=\"ChordDrill@3" +
        std::string(kMajorRecord) + "\">" + Icon("0", "3022100") + std::string(kTallLinkSpace) +
        "Ear-training</a></font></td>";
    const std::string records = std::string(kMajorRecord) + "," + std::string(kMinorRecord) + ",";
    // The group cell names its chord count, links the three group drills with every record
    // followed by a comma, and offers the short list under identity 9, the first pair's.
    const std::string groupCell =
        "<nobr>2 chords<br><a href=\"ChordDrillX@1" + records + "\">" +
        Icon("0", "1022100,022000,") + std::string(kTallLinkSpace) +
        "Finger training</a><br><a href=\"ChordDrillX@2" + records + "\">" +
        Icon("0", "2022100,022000,") + std::string(kTallLinkSpace) +
        "Reading</a><br><a href=\"ChordDrillX@3" + records + "\">" + Icon("0", "3022100,022000,") +
        std::string(kTallLinkSpace) +
        "Ear-training</a><br>&nbsp;[ <a href=\"AddShortList:9\"><font size=1 "
        "face=\"verdana,arial\" >Include in short-list</font></a> ]</font></nobr>";
    // The brace and spacer cells span both chord rows of the pair.
    const std::string firstRowCells =
        "<td rowspan=2 valign=top width=1%>&nbsp;</td><td rowspan=2 valign=top width=1%>"
        "<img src=\"braces.bmp\" width=10 height=145 transp ></td><td rowspan=2 valign=top "
        "width=1%>&nbsp;</td><td rowspan=2 valign=middle width=95%>" +
        groupCell + "<insertx></td></tr>";
    const std::string expected = "<a name=Group0><p><table  border=0 cellspacing=0 cellpadding=5>" +
                                 row1 + firstRowCells + "<tr valign=top>";
    EXPECT_THAT(page, HasSubstr(expected));
    EXPECT_THAT(page, HasSubstr("<font color=black>2</font>"));
    EXPECT_THAT(page, HasSubstr("</tr></table><br>&nbsp;<hr size=1 width=100% color=GRAY></p>"));
}

TEST_F(GroupsTest, HundredPageSectionsInOrder) {
    groups.LoadText(kTwoPairs);
    const std::string addLine =
        "<p><nobr>&nbsp; &nbsp; &nbsp; &nbsp; [ <a href=\"AddGroup\"><b>Add additional chords "
        "to this list</b></a> ]</nobr></p>&nbsp;<br>";
    auto titleBar = [](std::string_view title, std::string_view colour) {
        return "<p><table width=100% cellpadding=0 cellspacing=0 bgcolor=e0e0e0 x=d0d0d0><tr>"
               "<td width=99%><font color=" +
               std::string(colour) + " size=5><b>&nbsp;" + std::string(title) +
               "</b></font></td></tr></table></p>";
    };
    const std::string rule = "<hr size=1 width=100% color=GRAY></p>";

    // With no short list, the page starts with the short-list and 100 chords title bars directly
    // next to each other.
    std::string page = HundredPage();
    EXPECT_EQ(page.find(titleBar("Short-list", "C00000") + titleBar("100 chords", "black")), 0u);
    // Pair anchors count from 0, so two pairs give Group0 and Group1 only, and no beginners' group
    // appears.
    EXPECT_THAT(page, HasSubstr("<a name=Group1><p><table"));
    EXPECT_THAT(page, Not(HasSubstr("<a name=Group2>")));
    EXPECT_THAT(page, Not(HasSubstr("Basic")));
    const std::string end =
        rule + titleBar("Additional chords", "navy") + "<p>No additional chords listed" + addLine;
    EXPECT_EQ(page.rfind(end), page.size() - end.size());

    groups.AddGroup("AddG##", "Name=maj;Chord=022100;\r\nName=m;Chord=022000;");
    groups.AddGroup("AddG##", "Name=7;Chord=020100;");
    page = HundredPage();
    const std::size_t added = page.find(titleBar("Additional chords", "navy"));
    ASSERT_NE(added, std::string::npos);
    // With added groups the add line follows the section title straight away and also closes the
    // page.
    EXPECT_EQ(page.find(addLine, added), added + titleBar("Additional chords", "navy").size());
    EXPECT_EQ(page.rfind(addLine), page.size() - addLine.size());
    // The added groups are numbered 0 and 1 in page order.
    EXPECT_EQ(groups.Get(10)->Number, 0);
    EXPECT_EQ(groups.Get(11)->Number, 1);
    // The first added group, identity 11, offers a delete switch.
    EXPECT_THAT(page, HasSubstr("<a href=\"DelAddGroup:11\"><font size=1 face=\"verdana,arial\" "
                                ">Delete</font></a> ]</font></nobr>"));
    // A single chord has no group drills: only the switches.
    EXPECT_THAT(page, HasSubstr("<td rowspan=1 valign=middle width=95%><nobr><br>&nbsp;[ <a "
                                "href=\"AddShortList:12\">"));
    EXPECT_THAT(page, Not(HasSubstr("1 chords")));
}

TEST_F(GroupsTest, ShortListSectionAndSwitches) {
    groups.LoadText(kTwoPairs);
    groups.AddGroup("AddG##", "Name=7;Chord=020100;\r\nName=m;Chord=022000;");
    // The added group (identity 11) is listed before the second pair (identity 10), and the page
    // follows that order.
    user.SetInShortList("020100,022000,", true);
    user.SetInShortList("022100,--0213,", true);
    const std::string page = HundredPage();
    const std::size_t hundred = page.find("&nbsp;100 chords");
    const std::string remove = "[ <a href=\"DelShortList:";
    // Both listed groups in the short list's order, with red numbers and a remove switch.
    const std::size_t addedInList = page.find(remove + "11\">");
    const std::size_t pairInList = page.find(remove + "10\">");
    EXPECT_LT(addedInList, pairInList);
    EXPECT_LT(pairInList, hundred);
    // Numbers in the short list are red, whether repeats or not; nowhere else.
    EXPECT_LT(page.find("<font color=C00000>4</font>"), addedInList);
    EXPECT_LT(page.rfind("<font color=C00000>"), hundred);
    EXPECT_THAT(page.substr(hundred), HasSubstr("<font color=gray>1</font>"));
    // The delete switch for the added group appears once, after the heading: the short-list copy
    // of the group has none.
    EXPECT_EQ(page.find("DelAddGroup:11"), page.rfind("DelAddGroup:11"));
    EXPECT_GT(page.find("DelAddGroup:11"), hundred);
    // After the heading there are no remove switches.
    EXPECT_EQ(page.find(remove, hundred), std::string::npos);
    // Elsewhere a listed group says so in silver; an unlisted one offers to be listed.
    EXPECT_THAT(page.substr(hundred),
                HasSubstr("<font color=\"silver\">[ <font size=1 face=\"verdana,arial\" >In "
                          "short-list</font> ]</font>"));
    // The unlisted first pair offers AddShortList, while the listed second pair shows the silver
    // note instead.
    EXPECT_THAT(page.substr(hundred), HasSubstr("AddShortList:9\">"));
    EXPECT_THAT(page.substr(hundred), Not(HasSubstr("AddShortList:10\">")));
    EXPECT_THAT(page, HasSubstr("</table><br>&nbsp;<hr size=1 width=100% color=GRAY></p><p><table "
                                "width=100%"));
}

TEST_F(GroupsTest, LastDrillIsHighlightedAndTheRunningOneUnderlined) {
    groups.LoadText(kTwoPairs);
    // The last drill was the single 7sus4 chord; the running drill is its ear-training drill (kind
    // 3 followed by the key).
    context.drillChordKeys = "--0213";
    context.runningDrillKey = "3--0213";
    std::string page = HundredPage();
    // The 7sus4 row is the first highlighted.
    EXPECT_EQ(page.find("<td bgcolor=FFFF70 "),
              page.find("<td bgcolor=FFFF70  valign=top width=1%><font size=6>"));
    EXPECT_LT(page.find("<td bgcolor=FFFF70 "), page.find("ChordDrill@2Name=7sus4"));
    EXPECT_THAT(page, HasSubstr(Icon("0", "3--0213") + std::string(kTallLinkSpace) +
                                "<b><u>Ear-training</u></b></a>"));
    EXPECT_THAT(page, Not(HasSubstr("<td bgcolor=FFFF70  rowspan")));

    // The whole group when its key was drilled.
    context.drillChordKeys = "022100,022000,";
    context.runningDrillKey = "2022100,022000,";
    page = HundredPage();
    EXPECT_THAT(page, HasSubstr("<td bgcolor=FFFF70  rowspan=2 valign=middle width=95%>"));
    EXPECT_THAT(page, HasSubstr(std::string(kTallLinkSpace) + "<b><u>Reading</u></b></a>"));
    // Nothing from the second pair's anchor onwards is highlighted.
    EXPECT_EQ(page.find(" bgcolor=FFFF70 ", page.find("<a name=Group1>")), std::string::npos);
}

TEST_F(GroupsTest, SkillIconsShowTheProfilesLevels) {
    groups.LoadText(kTwoPairs);
    // Skill keys are the drill kind digit followed by chord keys: 2022000 is reading on the single
    // m chord, and the second key is finger training on the second pair.
    SetSkill(user, "2022000", 2, clock);
    SetSkill(user, "1022100,--0213,", 4, clock);
    const std::string page = HundredPage();
    EXPECT_THAT(page,
                HasSubstr(Icon("2", "2022000") + std::string(kTallLinkSpace) + "Reading drill"));
    EXPECT_THAT(page, HasSubstr(Icon("4", "1022100,--0213,") + std::string(kTallLinkSpace) +
                                "Finger training"));
}

TEST_F(GroupsTest, BeginnersPageRowsBracesAndRememberedLinks) {
    groups.LoadText(kTwoPairs);
    // Upright diagrams are asked for, so the diagram names carry Vert=1.
    context.diagrams.vertical = true;
    const std::string page = groups.Page(true, context);
    // The beginners page opens with its own title bar and the first group's table, with no pair
    // and no short list on it.
    EXPECT_EQ(page.find("<p><table width=100% cellpadding=0 cellspacing=0 bgcolor=e0e0e0 "
                        "x=d0d0d0><tr><td width=99%><font color=black size=5><b>&nbsp;Beginners' "
                        "Exercises</b></font></td></tr></table></p><p><table  border=0"),
              0u);
    EXPECT_THAT(page, Not(HasSubstr("Group#")));
    EXPECT_THAT(page, Not(HasSubstr("short-list")));
    const std::string rule = "</table><br>&nbsp;<hr size=1 width=100% color=GRAY></p>";
    EXPECT_EQ(page.rfind(rule), page.size() - rule.size());

    // The seventh group: nine open chords in rows of three, a brace of three rows.
    const TGroup& nine = *groups.Get(6);
    std::string row = "<tr><td valign=top><nobr>";
    for (int j = 0; j < 9; ++j) {
        if (j == 3 || j == 6) {
            row += "<br>";
        }
        row += "<img src=\"" + PlainDiagramName(*nine.Get(j), context.diagrams) +
               "\" transp border=0> ";
    }
    row +=
        "</nobr></td><td rowspan=3 valign=top width=1%>&nbsp;</td><td rowspan=3 valign=top "
        "width=1%><img src=\"braces.bmp\" width=10 height=228 transp >";
    EXPECT_THAT(page, HasSubstr(row));
    EXPECT_THAT(page, HasSubstr("CHORD?C6=-0321-;Name=F;Family=0;Vert=1;Nut=1;Root=5"));
    EXPECT_THAT(page, HasSubstr("<nobr>9 chords<br><a href=\"ChordDrillX@4"));

    // The first group's group drills start the Beginners tab's buttons.
    const TGroups::BeginnerLinks& links = groups.BeginnerDrillLinks();
    // The first group's group drills use kinds 4, 5 and 6 for finger training, reading and
    // ear-training.
    EXPECT_EQ(links[0].substr(0, 13), "ChordDrillX@4");
    EXPECT_EQ(links[1].substr(0, 13), "ChordDrillX@5");
    EXPECT_EQ(links[2].substr(0, 13), "ChordDrillX@6");
    EXPECT_THAT(links[2], HasSubstr("Nome=G;Chord=320033;"));
    // The remembered reading link is the same one the page writes for that group.
    EXPECT_THAT(page, HasSubstr("<a href=\"" + links[1] + "\">" +
                                Icon("0", "5320033,022000,332010,-00232,") +
                                std::string(kTallLinkSpace) + "Reading</a>"));
}

TEST_F(GroupsTest, PageGoesToTheViewerOnlyWhenItChanged) {
    groups.LoadText(kTwoPairs);
    RecordingViewer hundred;
    RecordingViewer beginners;
    // The first page of each kind goes to its viewer; a second request with nothing changed does
    // not.
    EXPECT_TRUE(groups.ShowPage(hundred, false, context));
    EXPECT_TRUE(groups.ShowPage(beginners, true, context));
    EXPECT_FALSE(groups.ShowPage(hundred, false, context));
    EXPECT_FALSE(groups.ShowPage(beginners, true, context));
    // Listing a pair changes the 100 chords page, so it is handed over again while the beginners
    // page stays put.
    user.SetInShortList("022100,022000,", true);
    EXPECT_TRUE(groups.ShowPage(hundred, false, context));
    EXPECT_EQ(hundred.pages.size(), 2u);
    EXPECT_EQ(beginners.pages.size(), 1u);
    EXPECT_EQ(groups.LastPage(false), hundred.pages.back());
}

TEST_F(GroupsTest, PicturesForTheirNamesOnly) {
    std::vector<std::string> asked;
    GroupPictures pictures;
    pictures.smallDiagram = [&](std::string_view name, std::string& picture) {
        asked.push_back("diagram " + std::string(name));
        picture = "D";
        return true;
    };
    pictures.skillStrip = [&](std::string_view name, std::string& picture) {
        asked.push_back("strip " + std::string(name));
        picture = "S";
        return true;
    };
    pictures.skillIcon = [&](int level, std::string& picture) {
        asked.push_back("icon " + std::to_string(level));
        picture = "I";
        return true;
    };
    std::string picture;
    // Before SetPictures no callback is set, so even a diagram name gives false.
    EXPECT_FALSE(groups.ImageFor("CHORD?C6=022100;", picture));
    groups.SetPictures(pictures);
    for (std::string_view name :
         {"chord?C6=022100;", "SKL:520.bmp", "ChordSkill5", "ChordSkill0x"}) {
        EXPECT_TRUE(groups.ImageFor(name, picture)) << name;
    }
    for (std::string_view name : {"skl:520", "ChordSkill6", "ChordSkill", "chordskill3",
                                  "BIGCHORD?Chord=022100;", "braces.bmp", ""}) {
        EXPECT_FALSE(groups.ImageFor(name, picture)) << name;
    }
    // Callbacks are asked only for accepted names, in the order given, with the level already
    // turned into a number.
    EXPECT_THAT(asked,
                ElementsAre("diagram chord?C6=022100;", "strip SKL:520.bmp", "icon 5", "icon 0"));
}

// --- links

class GroupLinksTest : public GroupsTest {
  protected:
    // The added group gets identity 11, after the beginners' groups (1 to 8) and the two pairs (9
    // and 10).
    GroupLinksTest() : host(busy), links{user, dialogs, busy, host} {
        groups.LoadText(kTwoPairs);
        groups.AddGroup("AddG##", "Name=7;Chord=020100;\r\nName=m;Chord=022000;");
    }
    BusyCursor busy;
    ScriptedDialogs dialogs;
    RecordingHost host;
    GroupLinkContext links;
};

TEST_F(GroupLinksTest, ShortListSwitches) {
    // Identity 9 is the first pair, so its key becomes part of the short list.
    EXPECT_TRUE(groups.HandleLink("AddShortList:9", links));
    EXPECT_TRUE(user.InShortList("022100,022000,"));
    // Drills stop and the page is rebuilt under the busy cursor, and the cursor is released
    // afterwards.
    EXPECT_THAT(host.calls, ElementsAre("StopAll (busy)", "Rebuild (busy)"));
    EXPECT_EQ(busy.Depth(), 0);
    EXPECT_TRUE(groups.HandleLink("DelShortList:9", links));
    EXPECT_FALSE(user.InShortList("022100,022000,"));
}

TEST_F(GroupLinksTest, IdentitiesThatAreNotOursAreIgnored) {
    // Malformed, signed, spaced, overlong and unknown identities, a pair's identity given to
    // DelAddGroup and identity 0 are still the groups' links, so each is reported as handled but
    // does nothing.
    for (std::string_view link :
         {"AddShortList:", "AddShortList:9a", "AddShortList:-9", "AddShortList: 9",
          "AddShortList:+9", "AddShortList:999", "AddShortList:99999999999999999999999999",
          "DelAddGroup:9", "DelAddGroup:x", "DelAddGroup:0"}) {
        EXPECT_TRUE(groups.HandleLink(link, links)) << link;
    }
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(dialogs.questions.empty());
    // The short list keeps its empty state.
    EXPECT_THAT(user.ShortList(), ElementsAre("NIL"));
    EXPECT_EQ(groups.Count(), 11);
    // Links of other kinds, and the groups' names in another case, are not the groups' links.
    for (std::string_view link : {"MSG:20,3", "addshortlist:9", "AddGroupX", "", "#Group1"}) {
        EXPECT_FALSE(groups.HandleLink(link, links)) << link;
    }
}

TEST_F(GroupLinksTest, DeletingAnAddedGroupAsksFirstAndIsStored) {
    // Saving first puts the added group in the profile, so the deletion can be seen to rewrite it.
    groups.SaveUserGroups(user);
    // Answering no to the question leaves the group, and the host is not called.
    dialogs.answer = false;
    EXPECT_TRUE(groups.HandleLink("DelAddGroup:11", links));
    EXPECT_THAT(dialogs.questions, ElementsAre("Delete?"));
    EXPECT_EQ(groups.Count(), 11);
    EXPECT_TRUE(host.calls.empty());

    dialogs.answer = true;
    EXPECT_TRUE(groups.HandleLink("DelAddGroup:11", links));
    EXPECT_EQ(groups.Count(), 10);
    EXPECT_EQ(groups.FindById(11), nullptr);
    // After a yes the group is gone, the page is rebuilt outside the busy cursor, and the saved
    // text no longer holds it.
    EXPECT_THAT(host.calls, ElementsAre("Rebuild"));
    EXPECT_EQ(Get(user, setting::kUserGroups), "");
}

TEST_F(GroupLinksTest, AddGroupOpensTheDialog) {
    EXPECT_TRUE(groups.HandleLink("AddGroup", links));
    // Opening the dialog stops drills first, with no busy cursor.
    EXPECT_THAT(host.calls, ElementsAre("StopAll", "NewGroup"));
}

// --- the user's groups across runs

TEST_F(GroupsTest, AddedGroupsAndStudiesSurviveARestart) {
    // A fresh profile holds no user groups, so only the 58 built-in groups load.
    groups.LoadForProfile(user);
    ASSERT_EQ(groups.Count(), 58);
    TGroup dialog;
    dialog.FromText("[x]\r\nName=7;Chord=020100;Root=4;\r\nName=m;Chord=022000;Root=4;\r\n");
    dialog.Header = "AddG##";
    groups.CopyGroup(dialog);
    dialog.Header = "AddS##";
    // The Offset is set after the first copy was made, so it shows in the study and in the third
    // copy but not in the first.
    dialog.Get(1)->Offset = 3;
    groups.CopyGroup(dialog);
    dialog.Header = "AddG##";
    dialog.SetComment("second");
    dialog.DeleteChord(0);
    groups.CopyGroup(dialog);
    groups.SaveUserGroups(user);
    // Both added groups are saved in list order (indexes 58 and 60); the study at 59 goes to the
    // other setting.
    EXPECT_EQ(Get(user, setting::kUserGroups),
              "[AddG##]\r\nName=7;Chord=020100;Finger=------;Root=4;Family=0;Fret=0;\r\n"
              "Name=m;Chord=022000;Finger=------;Root=4;Family=0;Fret=0;\r\n"
              "[AddG##]\r\n@second\r\nName=m;Chord=022000;Finger=------;Root=4;Family=0;"
              "Offset=3;Fret=0;\r\n");
    EXPECT_THAT(Get(user, setting::kStudyGroups), HasSubstr("[AddS##]\r\n"));

    TGroups next;
    next.LoadForProfile(user);
    // After a restart the added groups come first and the study last, so indexes 59 and 60 change
    // places.
    ASSERT_EQ(next.Count(), 61);
    EXPECT_EQ(next.Get(58)->ToText(), groups.Get(58)->ToText());
    EXPECT_EQ(next.Get(59)->ToText(), groups.Get(60)->ToText());
    EXPECT_EQ(next.Get(60)->ToText(), groups.Get(59)->ToText());
    EXPECT_EQ(next.Get(59)->GetComment(), "second");
    // The delete link uses the identity given in the new run.
    EXPECT_THAT(next.Page(false, context),
                HasSubstr("DelAddGroup:" + std::to_string(next.Get(59)->Id())));
}

TEST_F(GroupsTest, OnlyTheUsersKindsAreReadFromTheProfile) {
    ErrorLog log;
    TGroups logged(&log);
    // Of the user groups' text, "Group#" and "Basic" groups are refused; "AddG##Group#" is kept
    // because its header holds "AddG#".
    Set(user, setting::kUserGroups,
        "[Group#]\r\nName=maj;Chord=022100;\r\n[AddG##]\r\nName=m;Chord=022000;\r\n"
        "[Basic##Info;##]\r\nName=maj;Chord=022100;\r\n[AddG##Group#]\r\n");
    // A study text's added group is refused and only the "AddS##" study is kept, giving 58 + 3
    // groups.
    Set(user, setting::kStudyGroups, "[AddG##]\r\n[AddS##]\r\nName=7;Chord=020100;\r\n");
    logged.LoadForProfile(user);
    ASSERT_EQ(logged.Count(), 61);
    EXPECT_EQ(logged.Get(58)->Header, "AddG##");
    EXPECT_EQ(logged.Get(59)->Header, "AddG##Group#");
    EXPECT_EQ(logged.Get(60)->Header, "AddS##");
    // Each refused group leaves an entry in the log.
    EXPECT_THAT(log.LogText(), HasSubstr("TGroups.LoadUserGroups"));
}

}  // namespace
}  // namespace kelwise
