/*
 * Builds an archive of three chords, two of them In100, with a diagram namer that puts the frets
 * into the picture name, then checks the list page text exactly: plain listing, bare vertical
 * layout, skill pictures, drill highlight, group order and recovery from a failing entry.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "chords/chord_archive.h"
#include "storage/error_log.h"

namespace kelwise {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ArchiveListPage : public ::testing::Test {
  protected:
    void SetUp() override {
        archive_.AddText("Name=maj;Chord=022100;Finger=134211;Root=4;In100=1;", true);
        archive_.AddText("Name=m;Chord=022000;Finger=134111;Root=4;", true);
        archive_.AddText("Name=m7;Chord=-02010;Finger=-13121;Root=9;In100=1;", false);
        context_.diagramName = [](const TDAXChord& chord) {
            return "CHORD?C6=" + chord.FretString();
        };
    }

    // The expected text of one entry in the default layout, with nobr and a non-breaking space;
    // the link text "MSG:20,i" is what the page produces for opening chord i.
    static std::string Entry(int i, const std::string& frets, const std::string& attributes = "") {
        const std::string n = std::to_string(i);
        return "<nobr><a href=\"MSG:20," + n + "\"><img src=\"CHORD?C6=" + frets + "\"" +
               attributes + " alt=\"" + n + "\" border=0 align=top></a>&nbsp;</nobr> ";
    }

    ErrorLog log_;
    TDAXChords archive_{&log_};
    ListPageContext context_;
};

TEST_F(ArchiveListPage, ListsEveryChordAsALinkedDiagram) {
    EXPECT_EQ(
        archive_.ListPage(false, false, nullptr, context_),
        "<font size=2>" + Entry(0, "022100") + Entry(1, "022000") + Entry(2, "-02010") + "</font>");
}

TEST_F(ArchiveListPage, VerticalDiagramsGoWithoutNobrUnlessSkillsAreShown) {
    context_.verticalDiagrams = true;
    const std::string page = archive_.ListPage(false, false, nullptr, context_);
    // Bare layout: no nobr, and a plain space before the next link.
    EXPECT_THAT(page, HasSubstr("<font size=2><a href=\"MSG:20,0\"><img src=\"CHORD?C6=022100\" "
                                "alt=\"0\" border=0 align=top></a> <a href="));

    std::vector<std::string> asked;
    context_.skillLevel = [&asked](const std::string& key) {
        asked.push_back(key);
        // key[0] is the kind digit, so kinds 1, 2 and 3 give levels 3, 4 and 5, which is the "345"
        // in the picture name.
        return key[0] - '0' + 2;  // 3, 4, 5 for the three kinds
    };
    const std::string withSkills = archive_.ListPage(true, false, nullptr, context_);
    EXPECT_THAT(withSkills,
                HasSubstr("<nobr><a href=\"MSG:20,1\"><img src=SKL:345.bmp transp border=0 "
                          "align=bottom><img src=\"CHORD?C6=022000\" alt=\"1\" border=0 "
                          "align=top></a>&nbsp;</nobr> "));
    // 3 chords times 3 kinds gives 9 lookups, chord by chord, so asked[3] is kind 1 of chord 1 and
    // asked[8] is kind 3 of chord 2.
    EXPECT_EQ(asked.size(), 9u);
    EXPECT_EQ(asked[3], "1022000");
    EXPECT_EQ(asked[8], "3-02010");
}

TEST_F(ArchiveListPage, TheDrilledChordIsHighlighted) {
    context_.drillChordKeys = "022000";
    EXPECT_THAT(archive_.ListPage(false, false, nullptr, context_),
                HasSubstr(Entry(1, "022000", " transp ")));
    // The whole list string is compared with each chord's frets, so no chord is highlighted.
    context_.drillChordKeys = "022000,-02010,";  // a list drill matches no single chord
    EXPECT_THAT(archive_.ListPage(false, false, nullptr, context_), Not(HasSubstr("transp")));
}

TEST_F(ArchiveListPage, GroupModeListsTheHundredChordsUnmarkedFirst) {
    std::vector<std::string> seen;
    const auto markMaj = [&seen](TDAXChord& chord) {
        // Each call sees a cleared mark, even on the second pass after maj was marked.
        EXPECT_EQ(chord.GroupMark, 0);
        seen.push_back(chord.Name);
        if (chord.Name == "maj") {
            chord.GroupMark = 8;
        }
    };
    // "m" is not In100 and never shows; pass 0 lists the unmarked m7 (index 2), pass 1 the marked
    // maj (index 0) with its highlight.
    EXPECT_EQ(archive_.ListPage(false, true, markMaj, context_),
              "<font size=2>" + Entry(2, "-02010") + Entry(0, "022100", " transp ") + "</font>");
    // The callback sees each In100 chord once per pass, so twice in all.
    EXPECT_THAT(seen, ElementsAre("maj", "m7", "maj", "m7"));
    // No mark survives the page.
    for (int i = 0; i < archive_.Count(); ++i) {
        EXPECT_EQ(archive_.Get(i)->GroupMark, 0);
    }
    // Without group mode the mark only highlights.
    EXPECT_THAT(archive_.ListPage(false, false, markMaj, context_),
                HasSubstr(Entry(0, "022100", " transp ") + Entry(1, "022000")));
}

TEST_F(ArchiveListPage, AnEntryThatFailsIsReplacedAndThePageGoesOn) {
    context_.diagramName = [](const TDAXChord& chord) -> std::string {
        if (chord.Name == "m") {
            throw std::runtime_error("no picture");
        }
        return "CHORD?C6=" + chord.FretString();
    };
    EXPECT_EQ(archive_.ListPage(false, false, nullptr, context_),
              "<font size=2>" + Entry(0, "022100") + "Error @ 1" + Entry(2, "-02010") + "</font>");
    EXPECT_THAT(log_.LogText(), HasSubstr("TDAXChords.ListPage"));
}

}  // namespace
}  // namespace kelwise
