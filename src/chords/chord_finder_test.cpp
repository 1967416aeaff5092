/*
 * Tests the chord finder's HTML. PositionList lists the archive's shapes of one type, placed for a
 * key, as links that carry each chord record. ChordTitle builds the heading, KeyTypeSelector
 * builds the table of key and type links, and FinderPage joins the selector and the position list.
 * Records and TypeRows parse the produced HTML back into chord records and type rows so each piece
 * can be checked. The fixture loads the built-in archive before each test; the other tests build
 * small archives with AddText to control exactly which shapes exist.
 */
#include "chords/chord_finder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

namespace kelwise {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The records of a position list, one per link, as the click target carries them.
std::vector<std::string> Records(const std::string& list, const std::string& linkPrefix) {
    std::vector<std::string> records;
    // The link prefix goes into the pattern as it stands, so callers pass prefixes without regex
    // special characters. The group captures the record up to the closing quote of the href.
    const std::regex link("<a href=\"" + linkPrefix + "ADDCHORD:([^\"]*)\">");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), link);
         it != std::sregex_iterator(); ++it) {
        records.push_back((*it)[1]);
    }
    return records;
}

class BuiltInFinder : public ::testing::Test {
  protected:
    void SetUp() override { archive_.LoadBuiltIns(); }
    TDAXChords archive_;
    DiagramSettings settings_;
};

TEST_F(BuiltInFinder, EFlatMinorSevenGetsItsTitleAndFlatRecords) {
    // 30 / 10 is key 3, the note in the tens of key code 30. Frets 0..15 are searched, and with
    // the first flag false every record is expected to carry Sharp=0 and the title to read E-flat.
    const std::string list = PositionList(archive_, "FINDSEL:", "FINDPLAY:", "m7", 30 / 10, 0, 15,
                                          false, true, settings_);
    EXPECT_THAT(list, StartsWith("<b><font size=5>E<sup>b</sup></font><font size=4>m7</font>"
                                 "</b><p><a href=\"FINDSEL:ADDCHORD:Name=m7;"));
    const std::vector<std::string> records = Records(list, "FINDSEL:");
    // Stops here when nothing is listed, so the loop's checks cannot pass on an empty list.
    ASSERT_FALSE(records.empty());
    for (const std::string& record : records) {
        EXPECT_THAT(record, EndsWith(";Sharp=0;"));
        // Right-click plays the same record; the picture is the label-less small diagram.
        EXPECT_THAT(list,
                    HasSubstr("Alt=\"FINDPLAY:ADDCHORD:" + record + "\" border=0 transp></a> "));
    }
    EXPECT_THAT(list, HasSubstr("<img src=CHORD?C6="));
    EXPECT_THAT(list, HasSubstr(";Name=;Fret="));
}

TEST_F(BuiltInFinder, TheEShapeBarreOfCMajorStandsAtTheEighthFretOnly) {
    const std::string list =
        PositionList(archive_, "FINDSEL:", "", "maj", 0, 0, 15, true, false, settings_);
    int eShapes = 0;
    for (const std::string& record : Records(list, "FINDSEL:")) {
        // 022100 is the E shape. Its root E lies four semitones above C, so PositionInC gives fret
        // 8. The octave above, fret 20, lies outside 0..15, hence exactly one.
        if (record.find("Chord=022100;") != std::string::npos) {
            ++eShapes;
            EXPECT_THAT(record, HasSubstr(";Fret=8;"));
        }
    }
    EXPECT_EQ(eShapes, 1);
    // Without a title and with the click prefix also for the right-click.
    EXPECT_THAT(list, StartsWith("<a href=\"FINDSEL:ADDCHORD:"));
    // With an empty play prefix, the right-click target uses the click prefix instead.
    EXPECT_THAT(list, HasSubstr("Alt=\"FINDSEL:ADDCHORD:"));
    EXPECT_THAT(list, Not(HasSubstr("FINDPLAY")));
}

TEST_F(BuiltInFinder, NothingListedForAnUnknownOrEmptyType) {
    // "maj77" is no type in the archive and the empty name matches nothing, so both give an empty
    // string, not a title alone.
    EXPECT_EQ(PositionList(archive_, "A:", "B:", "maj77", 0, 0, 15, false, true, settings_), "");
    EXPECT_EQ(PositionList(archive_, "A:", "B:", "", 0, 0, 15, false, true, settings_), "");
}

TEST(PositionList, ShapesThatFitAnOctaveHigherAreListedTwiceOpenChordsOnceInTheirKey) {
    TDAXChords archive;
    // Width 4; lowest position in C: 0 (root C at the nut) and 1 (root B at the nut).
    archive.AddText("Name=t;Chord=-3201-;Finger=-4312-;Root=0;Family=1;", true);
    // Root 11 puts this shape at fret 1. Its octave at fret 13 would reach fret 16, beyond the
    // highest fret 15, so it appears once.
    archive.AddText("Name=t;Chord=-2013-;Finger=-3124-;Root=11;Family=2;", true);
    // A nut shape on C: PositionInC returns its fret, 0, and FitsFrets lets a nut shape stand only
    // at fret 0, so it is listed once.
    archive.AddText("Name=t;Chord=-32010;Finger=-32010;Root=0;Family=3;Nut=1;", true);
    // A nut shape rooted on E has no place in key C, so it is not among the results.
    archive.AddText("Name=t;Chord=022000;Finger=023000;Root=4;Family=4;Nut=1;", true);
    const std::string list =
        PositionList(archive, "S:", "P:", "t", 0, 0, 15, false, false, DiagramSettings{});
    std::vector<std::string> placed;
    for (const std::string& record : Records(list, "S:")) {
        // Family numbers here are single digits, so one character after "Family=" is enough, and
        // the fret runs to the next ';'. For example "...Family=1;...Fret=12;" becomes "1@12".
        const std::size_t family = record.find("Family=");
        const std::size_t fret = record.find("Fret=");
        placed.push_back(record.substr(family + 7, 1) + "@" +
                         record.substr(fret + 5, record.find(';', fret) - fret - 5));
    }
    // The second pass comes after the first.
    EXPECT_THAT(placed, ::testing::UnorderedElementsAre("1@0", "3@0", "2@1", "1@12"));
    EXPECT_EQ(placed.back(), "1@12");
}

TEST(ChordTitle, NomeIsSplitAfterItsFirstCharacterElseRootAndTypeName) {
    TDAXChord chord;
    // Root 9 on a shape moved up by Fret 1 gives root 10. With no Sharp item, "m7" defaults to
    // flats, hence B-flat.
    chord.FromText("Name=m7;Chord=-02010;Root=9;Fret=1;");
    EXPECT_EQ(ChordTitle(chord, Notation::English),
              "<font size=5>B<sup>b</sup></font><font size=4>m7</font>");
    chord.Sharp = true;
    EXPECT_EQ(ChordTitle(chord, Notation::English),
              "<font size=5>A<sup>#</sup></font><font size=4>m7</font>");
    chord.Nome = "\xC3\x89tude";  // the first character takes two bytes
    EXPECT_EQ(ChordTitle(chord, Notation::English),
              "<font size=5>\xC3\x89</font><font size=4>tude</font>");
}

TEST(KeyTypeSelector, HighlightsTheCurrentKeyAndTypeAndLinksTheOthers) {
    const std::string html =
        KeyTypeSelector("FINDER_", 30, "7#9", {"maj", "7#9", "m"}, Notation::English);
    std::string keys;
    // A key code holds its note in the tens and its spelling in its parity: odd codes are spelled
    // sharp. So 30 is E-flat, and 111 is note 11 on the sharp side.
    for (int code : kFinderKeyCodes) {
        const std::string name(NoteName(Notation::English, code / 10, code % 2 != 0));
        keys += code == 30 ? "<td bgcolor=yellow><b>" + name + "</b></td>"
                           : "<td><a href=FINDER_CHORD_KEY=" + std::to_string(code) + "><b>" +
                                 name + "</b></a></td>";
    }
    EXPECT_EQ(html,
              "<table  cellspacing=0 cellpadding=3 xbgcolor=f0f0f0 xwidth=100%><tr "
              "bgcolor=e0e0e0><td><table cellpadding=4 cellspacing=1><tr>" +
                  keys +
                  "</tr></table></td></tr><tr bgcolor=f0f0f0><td>"
                  "<table cellpadding=4 cellspacing=1><tr>"
                  "<td><a href=FINDER_CHORD_TYPE=maj>maj</a></td>"
                  "<td bgcolor=yellow>7#9</td>"
                  "<td><a href=FINDER_CHORD_TYPE=m>m</a></td>"
                  "</table></td></tr></table>");
    EXPECT_THAT(keys, HasSubstr("<b>Eb</b>"));
    EXPECT_THAT(keys, HasSubstr("FINDER_CHORD_KEY=111><b>B</b>"));

    // A key code that is not offered and a type that is not listed highlight nothing.
    const std::string none = KeyTypeSelector("X_", 35, "M", {"maj", "7#9", "m"}, Notation::Italian);
    EXPECT_THAT(none, Not(HasSubstr("yellow")));
    EXPECT_THAT(none, HasSubstr("<a href=X_CHORD_KEY=1><b>Do</b></a>"));
}

// The type rows of a selector, each as its names separated by spaces.
std::vector<std::string> TypeRows(const std::string& html) {
    std::vector<std::string> rows;
    const std::string rowStart = "<table cellpadding=4 cellspacing=1><tr>";
    // The key row uses the same inner table opening as the type rows, so the search starts at the
    // grey row to skip the key table.
    std::size_t at = html.find("<tr bgcolor=f0f0f0>");
    while ((at = html.find(rowStart, at)) != std::string::npos) {
        at += rowStart.size();
        const std::string row = html.substr(at, html.find("</table>", at) - at);
        std::string names;
        // Group 2 is a cell's text, whether or not it sits in a link; the highlighted current type
        // has no link.
        const std::regex cell("<td[^>]*>(<a[^>]*>)?([^<]*)");
        for (auto it = std::sregex_iterator(row.begin(), row.end(), cell);
             it != std::sregex_iterator(); ++it) {
            if (!names.empty()) {
                names += ' ';
            }
            names += (*it)[2].str();
        }
        rows.push_back(names);
    }
    return rows;
}

TEST(KeyTypeSelector, TypeRowsBreakAfterTheCellThatPassesTheWidth) {
    TDAXChords archive;
    archive.LoadBuiltIns();
    const std::vector<std::string> rows =
        TypeRows(KeyTypeSelector("FINDER_", 50, "m", archive.TypeNames(), Notation::English));
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0], "maj maj7 maj7b5 maj7#5 maj/b9 add9 6 6/9 maj9");
    EXPECT_EQ(rows[1], "maj13 7 7b9 7#9 7b5 7#5 7sus4 9 9b5 9#5 11");
    EXPECT_EQ(rows[2], "13 m m/9 m6 m6/9 m7 m7b5 m9 m11 m+7 dim dim7");

    // Fifty-five names too wide for any row to hold two of them: the first row ends after the
    // second name, every other row after one name, but the last two names share the last row.
    std::vector<std::string> names;
    // Each name is 56 x's and four digits, 60 characters. The numbers 1000..1054 keep the names
    // distinct so rows can be compared name by name.
    for (int i = 0; i < 55; ++i) {
        names.push_back(std::string(56, 'x') + std::to_string(1000 + i));
    }
    const std::vector<std::string> many =
        TypeRows(KeyTypeSelector("F_", 1, "", names, Notation::English));
    // 55 names in 53 rows: two in the first row, one in each of rows 1..51, and two in the last.
    ASSERT_EQ(many.size(), 53u);
    EXPECT_EQ(many[0], names[0] + " " + names[1]);
    EXPECT_EQ(many[1], names[2]);
    EXPECT_EQ(many[51], names[52]);
    EXPECT_EQ(many[52], names[53] + " " + names[54]);
}

TEST(FinderPage, IsTheSelectorFollowedByThePositionsOfTheKeyCode) {
    TDAXChords archive;
    archive.LoadBuiltIns();
    const DiagramSettings settings;
    const std::string selector =
        KeyTypeSelector("FINDER_", 61, "dim7", archive.TypeNames(), Notation::English);
    const std::string list =
        PositionList(archive, "FINDSEL:", "FINDPLAY:", "dim7", 6, 0, 15, true, true, settings);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(FinderPage(archive, 61, "dim7", settings), selector + list);
}

}  // namespace
}  // namespace kelwise
