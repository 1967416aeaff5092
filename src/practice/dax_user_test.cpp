/*
 * Checks the profile class through its public methods and the Get and Set setting accessors:
 * tuning normalisation, the defaults, the short list's line storage, own drills and the
 * current-drill mark, groove slots, the micro document's round trip, the device buttons and
 * loading profiles from a saved tree. Each test builds its own TDAXUser, so no state passes from
 * one test to another.
 */
#include "practice/dax_user.h"

#include <gtest/gtest.h>

#include "practice/user_settings.h"
#include "storage/error_log.h"

namespace kelwise {
namespace {

TEST(Profile, TuningIsNormalisedToSixRisingNotesWithinRange) {
    struct Case {
        std::string stored;
        std::string normalised;
    };
    // The first case is raised and capped note by note: 30 lifts to 40 and 80 caps at 72, and then
    // 50, 45 and 90 all end at 72, because no note may sit below the 72 under it. The fifth case
    // lifts 10 and 20 to 33. The third and fourth cases, with no notes or with seven, both get the
    // same six notes that the second case keeps.
    const Case cases[] = {
        {{40, 30, 80, 50, 45, 90}, {40, 40, 72, 72, 72, 72}},
        {"(-27;@", "(-27;@"},
        {"", "(-27;@"},
        {"(-27;@x", "(-27;@"},
        {{10, 20, 33, 34, 35, 36}, {33, 33, 33, 34, 35, 36}},
    };
    for (const Case& c : cases) {
        TDAXUser user;
        Set(user, setting::kTuningNotes, c.stored);
        user.NormaliseTuning();
        EXPECT_EQ(Get(user, setting::kTuningNotes), c.normalised);
    }
}

TEST(Profile, DefaultsFillTheSoundAndDisplaySettings) {
    TDAXUser user;
    // Switched off before the defaults, so the last check shows that ApplyDefaults turns the
    // slot's double time back on.
    user.SetDoubleTime(2, false);
    user.ApplyDefaults();
    EXPECT_EQ(Get(user, setting::kInstrument), 24);
    EXPECT_EQ(Get(user, setting::kBeatSound), 41);
    EXPECT_EQ(user.GetIntN(5), 90);
    EXPECT_EQ(user.GetIntN(6), 50);
    EXPECT_TRUE(user.GetBoolN(0));
    EXPECT_TRUE(Get(user, setting::kDefaultsApplied));
    EXPECT_TRUE(user.DoubleTime(2));
    EXPECT_EQ(user.FindVar("I#14", TDataItem::kAnyVar), -1);  // the tempo is not among them
}

TEST(Profile, ShortListStartsWithNilAndIsStoredAsLines) {
    TDAXUser user;
    EXPECT_EQ(user.ShortList(), std::vector<std::string>{"NIL"});
    user.SetInShortList("G12", true);
    user.SetInShortList("G7", true);
    // Adding a key that is already present stores nothing new, so the stored text below lists G12
    // only once.
    user.SetInShortList("G12", true);
    EXPECT_TRUE(user.InShortList("G7"));
    // Keys compare case-sensitively.
    EXPECT_FALSE(user.InShortList("g7"));
    // NIL stays the first line, and every line, the last one included, ends with CR LF.
    EXPECT_EQ(Get(user, setting::kShortList), "NIL\r\nG12\r\nG7\r\n");
    user.SetInShortList("G12", false);
    EXPECT_EQ(Get(user, setting::kShortList), "NIL\r\nG7\r\n");

    // A stored list, also with bare line feeds, is read on first use.
    TDAXUser loaded;
    Set(loaded, setting::kShortList, "A\nB\r\n");
    EXPECT_EQ(loaded.ShortList(), (std::vector<std::string>{"A", "B"}));
    // Clear drops the stored list and the cached one, so the next read starts again from NIL.
    loaded.Clear();
    EXPECT_EQ(loaded.ShortList(), std::vector<std::string>{"NIL"});
}

TEST(Profile, OwnDrillsShiftDownOnDelete) {
    TDAXUser user;
    EXPECT_EQ(user.AddDrill("Title=One;DrillType=1;"), 0);
    EXPECT_EQ(user.AddDrill("DrillType=2;"), 1);  // no title
    EXPECT_EQ(user.AddDrill("Title=Three;"), 2);
    // Marks the third drill as current; the deletion below leaves this mark pointing past the end
    // of the list.
    Set(user, setting::kCurrentDrill, 2);

    user.DeleteDrill(0);
    EXPECT_EQ(user.DrillCount(), 2);
    EXPECT_EQ(user.GetDrill(0), "DrillType=2;");
    EXPECT_EQ(user.GetDrill(1), "Title=Three;");
    // A position past the end reads as an empty text.
    EXPECT_EQ(user.GetDrill(2), "");
    user.DeleteDrill(5);
    EXPECT_EQ(user.DrillCount(), 2);

    // The current drill (2) is gone from the list: deleting it again moves the mark down.
    user.DeleteCurrentDrill();
    EXPECT_EQ(Get(user, setting::kCurrentDrill), 1);
    user.SetCurrentDrill("Title=Changed;");
    EXPECT_EQ(user.GetDrill(1), "Title=Changed;");
    user.DeleteCurrentDrill();
    EXPECT_EQ(user.DrillCount(), 1);
    EXPECT_EQ(Get(user, setting::kCurrentDrill), 0);
}

TEST(Profile, GrooveSlotsHaveDoubleTimeUnlessSwitchedOff) {
    TDAXUser user;
    EXPECT_TRUE(user.DoubleTime(3));
    user.SetDoubleTime(3, false);
    EXPECT_FALSE(user.DoubleTime(3));
    // Switching the slot off stores a bool variable "DT3", found at position 0 among the bool
    // variables.
    EXPECT_EQ(user.FindVar("DT3", TDataItem::kBoolVar), 0);
    user.SetPatternText(1, "groove");
    // A slot's groove text is the string variable "PTN#" followed by the slot number.
    EXPECT_EQ(user.GetString("PTN#1"), "groove");
}

TEST(Profile, MicroDocumentUsesItsNodeClassesAndRoundTrips) {
    TDAXUser user;
    Set(user, setting::kMicroData,
        "<Micro><Pattern><Strokes><Stroke>d</Stroke></Strokes></Pattern><Other></Other></Micro>");
    // Parsing maps the tags Pattern, Strokes and Stroke to their node classes; any other tag, as
    // Other here, stays a plain node.
    user.LoadMicroDoc();
    TMSXMLNode& doc = user.MicroDoc();
    ASSERT_EQ(doc.Count(), 2);
    EXPECT_NE(dynamic_cast<TMSPattern*>(doc.Child(0)), nullptr);
    EXPECT_NE(dynamic_cast<TMSStrokes*>(doc.Child(0)->Child(0)), nullptr);
    EXPECT_NE(dynamic_cast<TMSStroke*>(doc.Child(0)->Child(0)->Child(0)), nullptr);
    EXPECT_EQ(dynamic_cast<TMSPattern*>(doc.Child(1)), nullptr);

    // A change anywhere in the tree is written back whole by SaveMicroDoc.
    doc.Child(1)->SetChildText("Tempo", "90");
    user.SaveMicroDoc();
    EXPECT_EQ(Get(user, setting::kMicroData),
              "<Micro><Pattern><Strokes><Stroke>d</Stroke></Strokes></Pattern>"
              "<Other><Tempo>90</Tempo></Other></Micro>");
}

TEST(Profile, ADamagedMicroDocumentIsNotCutDownToWhatWasRead) {
    TDAXUser user;
    const std::string damaged = "<Micro><Pattern>p</Pattern><Pat";
    Set(user, setting::kMicroData, damaged);
    user.LoadMicroDoc();
    // The text breaks off inside a tag, so parsing stops with an error after the first Pattern.
    EXPECT_FALSE(user.MicroDoc().LastXmlError().empty());
    user.SaveMicroDoc();
    // Saving a document that was parsed only in part and not changed leaves the stored text as it
    // was.
    EXPECT_EQ(Get(user, setting::kMicroData), damaged);

    // Once the user changes the document, it is stored.
    user.MicroDoc().AddChild("New");
    user.SaveMicroDoc();
    // The stored text is now what was read plus the new node; the broken tail is gone.
    EXPECT_EQ(Get(user, setting::kMicroData), "<Micro><Pattern>p</Pattern><New></New></Micro>");
}

TEST(Profile, DeviceButtonsMarkTheStoredDeviceAndQuoteNames) {
    TDAXUser user;
    Set(user, setting::kMidiDevice, 1);
    // Device 1 gets the yellow table and " SELECTED"; quotes and angle brackets in names become
    // HTML entities.
    EXPECT_EQ(MidiDeviceButtonsHtml(user, {"Synth", "Port \"A\" <1>"}),
              "<p><Table cellpadding=5 cellspacing=0 ><tr><td><nobr>"
              "<input type=Button OnClick=MIDIDEVICE_0 Value=\"Synth\">"
              "</nobr></td></tr></table>"
              "<p><Table cellpadding=5 cellspacing=0  bgcolor=yellow><tr><td><nobr>"
              "<input type=Button OnClick=MIDIDEVICE_1 Value=\"Port &quot;A&quot; &lt;1&gt;\">"
              " SELECTED</nobr></td></tr></table>");
    // With no devices there are no blocks, and the result is empty.
    EXPECT_EQ(MidiDeviceButtonsHtml(user, {}), "");
}

TEST(Profile, LoaderKnowsTheProfileClass) {
    TDAXUser root;
    root.AddItem(std::make_unique<TDAXUser>());
    ErrorLog log;
    TDAXUser back;
    // A root with one child profile is saved and loaded into a fresh profile, and the child comes
    // back as a TDAXUser through CreateItemOfClass.
    ASSERT_EQ(back.LoadFromStream(root.SaveToStream(), log), LoadStatus::kLoaded);
    ASSERT_EQ(back.ItemCount(), 1);
    EXPECT_EQ(back.Item(0)->ClassName(), "TDAXUser");

    // A plain data item cannot take profiles in.
    TDataItem plain;
    // For a plain TDataItem the same stream is damaged, because it does not know the class name
    // TDAXUser.
    EXPECT_EQ(plain.LoadFromStream(root.SaveToStream(), log), LoadStatus::kDamaged);
}

}  // namespace
}  // namespace kelwise
