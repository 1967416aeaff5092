// The archive editor and the new group dialog as the core runs them, on a fake window.
#include "app/core/archive_tab.h"

#include <gtest/gtest.h>

#include "app/core/core_test_support.h"
#include "practice/user_settings.h"

namespace kelwise {
namespace {

using testing::CoreHarness;
using testing::NoteOns;

using Buttons = ArchiveButtons;
constexpr Buttons::State kHidden{false, false}, kOff{true, false}, kOn{true, true};

struct Editor : ::testing::Test {
    Editor() : folder("kelwise-editor"), h(folder.Path()) { h.Start(); }

    ArchiveTab& Archive() { return h.core.Archive(); }
    void Press(int string, int column, bool right = false, bool ctrl = false) {
        Archive().pbChordXMouseDown({string, column, right, ctrl});
        h.Advance(8000);
    }
    // The index of the archive's last user chord, -1 when there is none.
    int LastUserChord() {
        for (int i = h.context.archive.Count() - 1; i >= 0; --i) {
            if (!h.context.archive.Get(i)->BuiltIn) {
                return i;
            }
        }
        return -1;
    }
    std::string StoredChords() { return Get(h.User(), setting::kUserChords); }

    ScratchFolder folder;
    CoreHarness h;
};

TEST_F(Editor, NewClicksNameOkMakesAnOwnChord) {
    EXPECT_EQ(h.view.buttons, (Buttons{kOn, kOff, kHidden, kHidden}));
    Archive().btnChordNewClick();
    EXPECT_TRUE(h.view.archiveEditing);
    EXPECT_EQ(h.view.archiveName, "");
    EXPECT_EQ(h.view.buttons, (Buttons{kHidden, kHidden, kOff, kOn}));
    EXPECT_FALSE(h.view.chordDrillsVisible);
    EXPECT_NE(h.view.Page(ViewerId::ArchiveHelp).Html().find("Making a chord"), std::string::npos);

    // C on string 5 as the root, E and G above it: C major in the shape of an open C.
    h.base.output.Clear();
    Press(5, 3, false, true);
    Press(4, 2);
    Press(3, 0);
    Press(2, 1, true);  // an empty cell takes a note whatever the button
    Press(2, 1, true);  // then the right button gives it finger 1
    Press(7, 0);        // outside the grid
    EXPECT_EQ(Archive().WorkingChord.FretString(), "-3201-");
    EXPECT_EQ(Archive().WorkingChord.FingerString(), "----1-");
    EXPECT_EQ(Archive().WorkingChord.Root, 0);
    // From three strings on the chord sounds, each time as an arpeggio and a strum: three
    // strings after the third click, four after the fourth and the fifth.
    EXPECT_EQ(NoteOns(h.base.output, kAuditionChannel).size(), 2u * (3u + 4u + 4u));

    for (const char* name :
         {"", "   ", "New", " New ", "m7;Root=3", "a,b", "<b>", "seventeen chars!!"}) {
        Archive().eNameChange(name);
        EXPECT_EQ(h.view.buttons.ok, kOff) << name;
    }
    Archive().eNameChange(" my C ");
    EXPECT_EQ(h.view.buttons.ok, kOn);
    ASSERT_TRUE(Archive().btnChordOKClick());

    const int index = LastUserChord();
    ASSERT_GE(index, 0);
    const TDAXChord& own = *h.context.archive.Get(index);
    EXPECT_EQ(own.Name, "my C");
    EXPECT_EQ(own.FretString(), "-3201-");
    EXPECT_EQ(StoredChords(), own.ToText() + "\r\n");
    EXPECT_FALSE(Archive().Editing);
    EXPECT_FALSE(h.view.archiveEditing);
    EXPECT_EQ(h.view.buttons, (Buttons{kOn, kOn, kHidden, kHidden}));
    // The page shows it in dark blue, and the chord shown is the stored one, with its drills.
    EXPECT_NE(h.view.Page(ViewerId::Archive).Html().find("Color=$900000"), std::string::npos);
    EXPECT_EQ(Archive().WorkingChord.FretString(), "-3201-");
    EXPECT_TRUE(h.view.chordDrillsVisible);
    EXPECT_NE(h.view.Page(ViewerId::ChordDrills).Html().find("ChordDrill@1Name=my C;"),
              std::string::npos);

    // The same chord again is refused, and nothing is stored twice.
    Archive().CloneChord();
    EXPECT_FALSE(Archive().btnChordOKClick());
    EXPECT_TRUE(Archive().Editing);
    EXPECT_EQ(h.base.dialogs.messages.back(),
              "The archive already has this chord under this name.");
    EXPECT_EQ(StoredChords(), own.ToText() + "\r\n");
    Archive().btnChordCancelClick();
    EXPECT_FALSE(Archive().Editing);
    EXPECT_EQ(Archive().WorkingChord.PlayedCount(), 0);
    EXPECT_EQ(h.view.buttons, (Buttons{kOn, kOff, kHidden, kHidden}));
}

TEST_F(Editor, CopyOfABuiltInChordIsNoneOfTheHundred) {
    const TDAXChord* hundred = nullptr;
    int index = 0;
    for (; index < h.context.archive.Count(); ++index) {
        if (h.context.archive.Get(index)->In100) {
            hundred = h.context.archive.Get(index);
            break;
        }
    }
    ASSERT_NE(hundred, nullptr);
    h.core.HandleCommand(CommandCode::OpenArchiveChord, index);
    Archive().CloneChord();
    EXPECT_EQ(h.view.archiveName, hundred->Name);
    // Another note on the lowest string.
    const int low = Archive().WorkingChord.LowestString();
    Press(low, Archive().WorkingChord.ColumnOf(low) == 4 ? 3 : 4);
    ASSERT_TRUE(Archive().btnChordOKClick());
    const TDAXChord& own = *h.context.archive.Get(LastUserChord());
    EXPECT_FALSE(own.In100);
    EXPECT_FALSE(own.BuiltIn);
    EXPECT_EQ(own.Name, hundred->Name);
    EXPECT_NE(own.FretString(), hundred->FretString());
}

TEST_F(Editor, OnlyOwnChordsCanBeDeletedAndOnlyWhenSure) {
    Archive().btnChordNewClick();
    Press(4, 0);
    Press(3, 2);
    Press(2, 3);
    Archive().eNameChange("x");
    ASSERT_TRUE(Archive().btnChordOKClick());
    const int own = LastUserChord();
    const std::string record = h.context.archive.Get(own)->ToText();

    EXPECT_FALSE(Archive().HArchiveImageClick("0", true));  // built in
    EXPECT_FALSE(Archive().HArchiveImageClick(std::to_string(own), false));
    EXPECT_FALSE(Archive().HArchiveImageClick("x", true));
    EXPECT_FALSE(Archive().HArchiveImageClick("99999", true));
    EXPECT_FALSE(h.view.chordMenu);
    ASSERT_TRUE(Archive().HArchiveImageClick(std::to_string(own), true));
    ASSERT_TRUE(h.view.chordMenu);

    h.base.dialogs.answers = {false};
    h.view.chordMenu();
    EXPECT_EQ(h.base.dialogs.questions.back(), "Sure?");
    EXPECT_EQ(LastUserChord(), own);
    h.view.chordMenu();
    EXPECT_EQ(LastUserChord(), -1);
    EXPECT_EQ(StoredChords(), "");
    EXPECT_EQ(Archive().WorkingChord.PlayedCount(), 0);
    // A menu left open over a list that changed deletes nothing.
    const int count = h.context.archive.Count();
    Archive().Deletethischord1Click(own, record);
    EXPECT_EQ(h.context.archive.Count(), count);
}

TEST_F(Editor, WhileTheGroupDialogIsShownArchiveChordsGoThere) {
    h.view.activeTab = kTab100;
    h.Click(ViewerId::Hundred, "AddGroup", 10);
    EXPECT_TRUE(h.core.NewGroup().Shown());
    EXPECT_EQ(h.view.activeTab, kTabArchive);
    h.Click(ViewerId::Archive, "MSG:20,23", 10);
    h.Click(ViewerId::Archive, "MSG:20,40", 10);
    EXPECT_EQ(h.core.NewGroup().WorkingGroup().Count(), 2);
    EXPECT_EQ(Archive().WorkingChord.PlayedCount(), 0);

    const int groups = h.context.groups.Count();
    h.core.NewGroup().btnAddClick();
    h.Advance(10);
    EXPECT_EQ(h.context.groups.Count(), groups + 1);
    EXPECT_EQ(h.view.activeTab, kTab100);
    EXPECT_NE(Get(h.User(), setting::kUserGroups).find("[AddG##]"), std::string::npos);
    EXPECT_NE(h.view.Page(ViewerId::Hundred).Html().find("DelAddGroup:"), std::string::npos);
    // Closed, the archive opens chords again.
    h.Click(ViewerId::Archive, "MSG:20,23", 10);
    EXPECT_GT(Archive().WorkingChord.PlayedCount(), 0);
}

// Another profile while the editor or the dialog is open: what the old profile's user was
// making goes, and nothing of it reaches either profile.
TEST_F(Editor, AProfileChangeLetsGoOfTheUnfinishedChordAndGroup) {
    Archive().btnChordNewClick();
    Press(4, 0);
    Press(3, 2);
    Press(2, 3);
    Archive().eNameChange("half done");
    h.Click(ViewerId::Hundred, "AddGroup", 10);
    h.Click(ViewerId::Archive, "MSG:20,23", 10);
    h.Click(ViewerId::Archive, "MSG:20,40", 10);

    h.core.Setup().Controls().eNewUser = "Ann";
    h.core.Setup().btnCreateUserClick();
    h.Advance(100);
    EXPECT_FALSE(Archive().Editing);
    EXPECT_EQ(Archive().WorkingChord.PlayedCount(), 0);
    EXPECT_FALSE(h.core.NewGroup().Shown());
    EXPECT_EQ(h.core.NewGroup().WorkingGroup().Count(), 0);
    EXPECT_EQ(StoredChords(), "");
    EXPECT_EQ(Get(h.User(), setting::kUserGroups), "");
    EXPECT_EQ(LastUserChord(), -1);
}

}  // namespace
}  // namespace kelwise
