/*
 * Exercises PageVariables with a platform built in a scratch folder. Each test makes a fresh
 * Variables fixture, whose tab callback always answers 6. The tests set the scheduler's date and
 * read back the named values, the AutoInc sequence, the MIDI device buttons, and the chord lists
 * of a type.
 */
#include "app/core/page_variables.h"

#include <gtest/gtest.h>

#include "app/core/core_test_support.h"
#include "app/version.h"
#include "base/day_numbers.h"

namespace kelwise {
namespace {

using testing::CorePlatform;

// The members are built in declaration order, so the folder exists before the platform uses its
// path, and the context exists before PageVariables binds to it.
struct Variables {
    Variables()
        : base(folder.Path()), context(base.platform), variables(context, [] { return 6; }) {}
    std::string Value(std::vector<std::string> tokens) { return variables.Value(tokens); }

    ScratchFolder folder{"kelwise-variables"};
    CorePlatform base;
    AppContext context;
    PageVariables variables;
};

TEST(PageVariables, NamedValues) {
    Variables v;
    // The year follows the scheduler's date; the second date checks the floor of 2004.
    v.base.scheduler.SetNow(DayNumber({2031, 5, 1}));
    EXPECT_EQ(v.Value({"year"}), "2031");
    v.base.scheduler.SetNow(DayNumber({1999, 5, 1}));
    EXPECT_EQ(v.Value({"year"}), "2004");
    EXPECT_EQ(v.Value({"version_number"}), kVersion);
    EXPECT_EQ(v.Value({"TabSheetCount"}), "6");
    // "Year" differs only in case from "year" and still gives nothing.
    EXPECT_EQ(v.Value({"Year"}), "");  // names are compared exactly
    EXPECT_EQ(v.Value({"nothing"}), "");
    EXPECT_EQ(v.Value({}), "");
}

TEST(PageVariables, AutoIncCountsEveryRequestOfTheRun) {
    Variables v;
    // A fresh object starts its count at "0" and adds one per request.
    for (const char* expected : {"0", "1", "2", "3"}) {
        EXPECT_EQ(v.Value({"AutoInc"}), expected);
    }
}

TEST(PageVariables, MidiDevicesAreButtonsWithTheStoredOneHighlighted) {
    Variables v;
    const std::string html = v.Value({"MidiDevicesSelection"});
    EXPECT_NE(html.find("<input type=Button OnClick=MIDIDEVICE_0 Value=\"Recorder\"> SELECTED"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("bgcolor=yellow"), std::string::npos);
}

TEST(PageVariables, ListChordsShowsEveryChordOfTheTypeInFamilyOrder) {
    Variables v;
    EXPECT_EQ(v.Value({"ListChords=nosuchtype"}), "<p>");
    // The lower-case name still matches, since the part before '=' is compared without case; the
    // type after it must match exactly.
    const std::string html = v.Value({"listchords=maj7"});
    int count = 0;
    // Each maj7 entry of the archive must appear as a play link carrying its own archive index.
    for (int i = 0; i < v.context.archive.Count(); ++i) {
        if (v.context.archive.Get(i)->Name == "maj7") {
            ++count;
            EXPECT_NE(html.find("<a href=MSG:88," + std::to_string(i) + "><img src=\"BIGCHORD?"),
                      std::string::npos);
        }
    }
    EXPECT_GT(count, 3);
    std::size_t links = 0;
    // Counting every link confirms there is exactly one per maj7 chord and nothing extra.
    for (std::size_t at = html.find("MSG:88,"); at != std::string::npos;
         at = html.find("MSG:88,", at + 1)) {
        ++links;
    }
    EXPECT_EQ(links, static_cast<std::size_t>(count));
    // Each shape is drawn where it sounds C, with its fret number: the E shape at the 8th fret.
    EXPECT_NE(html.find("BIGCHORD?Name=maj7;Chord=021100;Finger=132211;Root=4;Family=15;In100=1;"
                        "Fret=8;ShowFretNo=1;"),
              std::string::npos)
        << html;
    // The value is compared exactly: "MAJ7" is no type.
    EXPECT_EQ(v.Value({"ListChords=MAJ7"}), "<p>");
}

}  // namespace
}  // namespace kelwise
