/*
 * Compares picture names with whole expected strings: item order and conditions, the label choice,
 * the fixed flags of the wrappers, the archive page's name callback and the big diagram tag.
 */
#include "chords/diagram_names.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "chords/chord_archive.h"
#include "chords/chord_test_support.h"

namespace kelwise {
namespace {

using ::testing::HasSubstr;

TEST(DiagramName, ItemsComeInTheirOrderEachOnlyWhenItsConditionHolds) {
    TDAXChords archive;
    // The false argument makes this a user chord, hence the final Color item in the expected name.
    archive.AddText("Name=m7;Chord=-02010;Finger=-13121;Root=9;Family=4;In100=1;Offset=2;", false);
    const TDAXChord& chord = *archive.Get(0);
    // The FIn100 item below rests on the archive answering InHundredFamily for family 4 after this
    // refresh.
    archive.RefreshHundredFamilies();
    DiagramSettings settings;
    settings.vertical = settings.leftHanded = settings.headstockRight = true;

    // All flags are on: NTVL leads, root -1 gives the type name as label, and Root=9 is the
    // chord's own root.
    EXPECT_EQ(DiagramName(chord, -1, 5, true, true, true, true, false, settings),
              "CHORD?NTVL=1;C6=-02010;Name=m7;Offset=2;Fret=5;Family=4;Vert=1;Lefty=1;"
              "HeadstockRight=1;In100=1;FIn100=1;Root=9;Color=$900000");

    const TDAXChord plain = ChordFromText("Name=maj;Chord=032010;Finger=032010;Root=0;");
    // Zero fingers make a nut chord, so Nut=1 appears even though fret -1 leaves out the Fret
    // item; without withName the label is empty.
    EXPECT_EQ(DiagramName(plain, -1, -1, false, false, true, false, false, DiagramSettings{}),
              "CHORD?C6=032010;Name=;Family=0;Nut=1;Root=0");
}

TEST(DiagramName, LabelIsNomeOrTypeNameOrRootAndTypeName) {
    const TDAXChord maj = ChordFromText("Name=maj;Chord=022100;Root=4;");
    const TDAXChord named = ChordFromText("Name=maj;Nome=E major;Chord=022100;Root=4;");
    DiagramSettings italian;
    italian.notation = Notation::Italian;
    struct Case {
        const TDAXChord* chord;
        int root;
        bool withName;
        bool sharp;
        const DiagramSettings settings;
        const char* label;
    };
    // Root 3 is spelt Eb or D# according to sharp, Italian spells 7 as Sol, and a Nome replaces
    // the whole label yet still vanishes without withName.
    const Case cases[] = {
        {&maj, -1, true, false, {}, "Name=maj;"},
        {&maj, 4, false, false, {}, "Name=;"},
        {&maj, 3, true, false, {}, "Name=Ebmaj;"},
        {&maj, 3, true, true, {}, "Name=D#maj;"},
        {&maj, 7, true, false, italian, "Name=Solmaj;"},
        {&named, 3, true, false, {}, "Name=E major;"},
        {&named, 3, false, false, {}, "Name=;"},
    };
    // The ';' ending each expected label makes the match stop where the label ends, so "Name=maj;"
    // cannot match a longer label.
    for (const Case& c : cases) {
        EXPECT_THAT(
            DiagramName(*c.chord, c.root, -1, false, false, false, c.withName, c.sharp, c.settings),
            HasSubstr(c.label))
            << c.label;
    }
}

TEST(DiagramName, FixedUsesOfTheArchiveTheListsAndTheFinder) {
    TDAXChords archive;
    archive.AddText("Name=maj;Chord=022100;Finger=134211;Root=4;Family=2;", true);
    archive.AddText("Name=mine;Chord=022100;Finger=134211;Root=4;Family=3;", false);
    const TDAXChord& builtIn = *archive.Get(0);
    const TDAXChord& user = *archive.Get(1);
    const DiagramSettings settings;

    // The built-in chord gets no Color item; the user chord gets it only through
    // ArchiveDiagramName.
    EXPECT_EQ(ArchiveDiagramName(builtIn, settings), "CHORD?C6=022100;Name=maj;Family=2;Root=4");
    EXPECT_EQ(ArchiveDiagramName(user, settings),
              "CHORD?C6=022100;Name=mine;Family=3;Root=4;Color=$900000");
    EXPECT_EQ(PlainDiagramName(user, settings), "CHORD?C6=022100;Name=mine;Family=3;Root=4");

    TDAXChord moved = builtIn;
    moved.Fret = 8;
    // The label is empty and Fret=8 is shown, while Root=4 is the chord's own Root, not the
    // sounding root that was passed.
    EXPECT_EQ(FinderDiagramName(moved, false, settings),
              "CHORD?C6=022100;Name=;Fret=8;Family=2;Root=4");
    // At fret 0 the shape's first column is the open strings: drawn as an open-position shape.
    moved.Fret = 0;
    EXPECT_EQ(FinderDiagramName(moved, false, settings),
              "CHORD?C6=022100;Name=;Fret=0;Family=2;Nut=1;Root=4");
}

TEST(DiagramName, TheArchivePageShowsTheArchiveNames) {
    TDAXChords archive;
    archive.AddText("Name=mine;Chord=-02010;Finger=-13121;Root=9;", false);
    DiagramSettings settings;
    settings.vertical = true;
    ListPageContext context;
    // ListPage takes its picture names from this callback, hence the Vert and Color items in the
    // expected page.
    context.diagramName = [&settings](const TDAXChord& chord) {
        return ArchiveDiagramName(chord, settings);
    };
    EXPECT_THAT(archive.ListPage(false, false, nullptr, context),
                HasSubstr("<img src=\"CHORD?C6=-02010;Name=mine;Family=0;Vert=1;Root=9;"
                          "Color=$900000\" alt=\"0\""));
}

TEST(BigDiagramTag, NamesTheChordRecordInSourceAltAndClickText) {
    const TDAXChord chord = ChordFromText("Name=m7;Chord=-02010;Finger=-13121;Root=9;Fret=3;");
    // ToText adds Family=0 although the text gave none, and ShowFretNo=1; is appended straight
    // after the record's last ';'.
    const std::string n = "BIGCHORD?Name=m7;Chord=-02010;Finger=-13121;Root=9;Family=0;Fret=3;";
    EXPECT_EQ(BigDiagramTag(chord), "<img src=\"" + n + "\" border=0 Alt=\"IMG_SRC=" + n +
                                        "  OnClick=\"IMG_SRC=" + n + "  \">");
    EXPECT_NE(BigDiagramTag(chord, true).find("src=\"" + n + "ShowFretNo=1;\""), std::string::npos);
}

}  // namespace
}  // namespace kelwise
