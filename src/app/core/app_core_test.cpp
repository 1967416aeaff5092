/*
 * Tests that drive AppCore through CoreHarness, which builds the context and core over fakes in a
 * scratch folder. They check what reaches the fake view, dialogs, splash, scheduler and MIDI
 * output. Advance moves the fake time, and the settling delay, the splash delay and the posted
 * commands are observed after it. Covered: a first start, values kept from one run to the next in
 * one folder, command routing, archive, finder and groups links, tab stepping and closing.
 */
#include "app/core/app_core.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/core_test_support.h"
#include "practice/user_settings.h"
#include "storage/init_store.h"

namespace kelwise {
namespace {

using testing::CoreHarness;
using testing::NoteOns;

// The text of `page` after `before`, up to the next double quote.
std::string ValueAfter(const std::string& page, std::string_view before) {
    // An absent marker gives an empty string. With no closing quote, the rest of the page is
    // returned.
    const std::size_t at = page.find(before);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + before.size();
    return page.substr(start, page.find('"', start) - start);
}

TEST(AppCore, FirstStartInAnEmptyFolder) {
    ScratchFolder folder("kelwise-core");
    CoreHarness h(folder.Path());
    h.core.FormCreate();
    // The user file is written during FormCreate.
    EXPECT_TRUE(std::filesystem::exists(folder / kUserFileName));
    EXPECT_FALSE(h.view.Page(ViewerId::Archive).Html().empty());
    EXPECT_FALSE(h.view.Page(ViewerId::Hundred).Html().empty());
    EXPECT_NE(h.view.Page(ViewerId::Map).Html().find("Chord Knowledge Map"), std::string::npos);
    // StartingUp stays true until FormShow has run.
    EXPECT_TRUE(h.core.State().StartingUp);

    h.core.FormShow();
    EXPECT_FALSE(h.core.State().StartingUp);
    EXPECT_EQ(h.core.Course().CurrentPage(), 1);
    EXPECT_NE(h.view.Page(ViewerId::CourseMain).Html().find("<h2><font color=green>"),
              std::string::npos);
    EXPECT_NE(h.view.Page(ViewerId::CourseNavBar).Html().find("<selection>"), std::string::npos);
    EXPECT_NE(h.view.Page(ViewerId::Find).Html().find("FINDER_CHORD_KEY="), std::string::npos);
    EXPECT_EQ(Get(h.User(), setting::kFinderKey), kDefaultFinderKey);
    EXPECT_EQ(Get(h.User(), setting::kFinderChordType), "maj");
    EXPECT_NE(h.view.Page(ViewerId::Find).Html().find("FINDSEL:ADDCHORD:Name=maj;"),
              std::string::npos);
    EXPECT_FALSE(h.view.Page(ViewerId::PatternHelp).Html().empty());
    // The tabs are arranged once the first show has settled, then the splash goes.
    EXPECT_FALSE(h.view.arranged);
    // After exactly kSettleMs, FinishFirstShow has run, but the splash still waits for its own
    // delay.
    h.Advance(kSettleMs);
    EXPECT_TRUE(h.view.arranged);
    EXPECT_EQ(h.view.activeTab, kTabCourse);
    // A first start in an empty folder lists no profiles, so the caption is the bare title.
    EXPECT_EQ(h.view.caption, "Kelwise");
    EXPECT_FALSE(h.base.splash.closed);
    h.Advance(kSplashCloseDelay + 1);
    EXPECT_TRUE(h.base.splash.closed);
    // The progress texts come in the order FormCreate and then FormShow report them.
    EXPECT_EQ(h.base.splash.progress,
              (std::vector<std::string>{"Initialization...", "Loading patterns...",
                                        "Loading chords...", "Loading exercises..."}));
    // No message was shown during this start-up.
    EXPECT_TRUE(h.base.dialogs.messages.empty());
}

TEST(AppCore, TheTabPageAndCoursePageOfOneRunAreWhereTheNextBegins) {
    ScratchFolder folder("kelwise-core");
    {
        // The first harness is destroyed at the end of this block, so the second one starts from
        // the files it left.
        CoreHarness h(folder.Path());
        h.Start();
        h.core.Course().btnNextClick();
        h.core.Course().btnNextClick();
        h.core.TabChangedByUser(kTabSetup);
        EXPECT_EQ(Get(h.User(), setting::kActiveTab), kTabSetup);
        h.Close();
    }
    CoreHarness h(folder.Path());
    h.Start();
    EXPECT_EQ(h.view.activeTab, kTabSetup);
    // Two Next clicks from page 1 give page 3, and the next run reopens it.
    EXPECT_EQ(h.core.Course().CurrentPage(), 3);
}

TEST(AppCore, LayoutValuesOfTheInitStore) {
    ScratchFolder folder("kelwise-core");
    {
        // The init store is written before the harness exists, as an earlier run would leave it.
        InitStore init(folder / kInitFileName);
        init.InitWriteInt("GroupsW", 120);
        init.InitWriteInt("ChordsY", 40);
        init.InitClose();
    }
    CoreHarness h(folder.Path());
    h.Start();
    // A stored 120 is under the 300 floor, so the viewer gets 300. The scroll position is restored
    // as stored.
    EXPECT_EQ(h.view.Page(ViewerId::Hundred).Width(), 300);
    EXPECT_EQ(h.view.Page(ViewerId::Archive).ScrollPos(), 40);
    // 250 is also under the floor, so 300 is written back, while 77 is written as it is.
    h.view.Page(ViewerId::Hundred).width = 250;
    h.view.Page(ViewerId::Archive).scrollPos = 77;
    h.Close();
    InitStore init(folder / kInitFileName);
    EXPECT_EQ(init.InitReadInt("GroupsW", 0), 300);
    EXPECT_EQ(init.InitReadInt("ChordsY", 0), 77);
    // The window placement is restored once and saved once.
    EXPECT_EQ(h.view.placementRestored, 1);
    EXPECT_EQ(h.view.placementSaved, 1);
}

TEST(AppCore, CommandsOfTheTable) {
    ScratchFolder folder("kelwise-core");
    CoreHarness h(folder.Path());
    h.Start();

    // Codes the table does not list, and the table's codes for views no tab shows, change
    // nothing.
    const std::string archivePage = h.view.Page(ViewerId::Archive).Html();
    // 0, 62, 134, a negative value and a large value, cast to CommandCode, are all codes the
    // handler does not list.
    for (int unlisted : {0, 62, 134, -5, 1 << 30}) {
        h.core.PostCommand(static_cast<CommandCode>(unlisted), 7);
    }
    for (CommandCode unseen :
         {CommandCode::StudyAdded, CommandCode::StudyChanged, CommandCode::SelectOwnDrill}) {
        h.core.PostCommand(unseen, 7);
    }
    h.Advance(10);
    EXPECT_EQ(h.view.Page(ViewerId::Archive).Html(), archivePage);
    EXPECT_TRUE(h.base.dialogs.messages.empty());

    // The skill pictures of the archive list are shown and hidden.
    h.core.PostCommand(CommandCode::ShowArchiveSkills, 0);
    h.Advance(1);
    // Showing the skill pictures also stores the choice in the profile.
    EXPECT_TRUE(Get(h.User(), setting::kArchiveSkills));
    EXPECT_NE(h.view.Page(ViewerId::Archive).Html().find("SKL:"), std::string::npos);
    h.core.PostCommand(CommandCode::HideArchiveSkills, 0);
    h.Advance(1);
    EXPECT_EQ(h.view.Page(ViewerId::Archive).Html().find("SKL:"), std::string::npos);

    // The playback thread's failed Note On.
    h.core.PostCommand(CommandCode::MidiSendError, 3);
    h.Advance(1);
    // The failure number is the whole message, with no other text.
    EXPECT_EQ(h.base.dialogs.messages, std::vector<std::string>{"3"});
}

TEST(AppCore, OpeningAnArchiveChordShowsItAtTheFirstFretAndPlaysIt) {
    ScratchFolder folder("kelwise-core");
    CoreHarness h(folder.Path());
    h.Start();
    const TDAXChord& stored = *h.context.archive.Get(23);
    // The link names archive entry 23, the same entry read above.
    h.Click(ViewerId::Archive, "MSG:20,23", 10000);

    const TDAXChord& working = h.core.Archive().WorkingChord;
    EXPECT_EQ(working.FretString(), stored.FretString());
    // It opens with its fret at 1, whatever fret it was stored with.
    EXPECT_EQ(working.Fret, 1);
    EXPECT_EQ(h.view.archiveChord, working.ToText());
    EXPECT_TRUE(h.view.chordDrillsVisible);
    const std::string& drills = h.view.Page(ViewerId::ChordDrills).Html();
    EXPECT_NE(drills.find("ChordDrill@1" + working.ToText()), std::string::npos);
    EXPECT_NE(drills.find("Sight reading"), std::string::npos);
    EXPECT_TRUE(h.view.buttons.copy.enabled);
    EXPECT_NE(h.view.Page(ViewerId::ArchiveHelp).Html().find("This chord"), std::string::npos);
    EXPECT_EQ(NoteOns(h.base.output, kAuditionChannel).size(),
              2 * static_cast<std::size_t>(working.PlayedCount()));

    // An index outside the archive opens nothing.
    h.Click(ViewerId::Archive, "MSG:20,4000", 10);
    EXPECT_EQ(h.core.Archive().WorkingChord.ToText(), working.ToText());
}

TEST(AppCore, CtrlTabStepsThroughThePagesBothWays) {
    ScratchFolder folder("kelwise-core");
    CoreHarness h(folder.Path());
    h.Start();
    // The fake view's tab is set directly, so only StepTab's wrapping and storing are tested.
    h.view.activeTab = kTabSetup;
    h.core.StepTab(false);
    EXPECT_EQ(h.view.activeTab, kTabProgressions);
    h.core.StepTab(false);
    // Forward from the last visible tab wraps to the first, and the choice is stored in the
    // profile.
    EXPECT_EQ(h.view.activeTab, kTabCourse);
    EXPECT_EQ(Get(h.User(), setting::kActiveTab), kTabCourse);
    h.core.StepTab(true);
    EXPECT_EQ(h.view.activeTab, kTabProgressions);
    h.core.StepTab(true);
    EXPECT_EQ(h.view.activeTab, kTabSetup);
}

TEST(AppCore, FinderLinksChangeTheKeyAndTypeAndSelectAPositionForTheDetail) {
    ScratchFolder folder("kelwise-core");
    CoreHarness h(folder.Path());
    h.Start();
    const testing::FakePageView& find = h.view.Page(ViewerId::Find);
    const testing::FakePageView& help = h.view.Page(ViewerId::FinderHelp);
    EXPECT_EQ(help.Html().find("<detail>"), std::string::npos);
    EXPECT_NE(help.Html().find("The chord finder"), std::string::npos);

    // The key and type links store their values in the profile and redraw the list, with the
    // chosen type's cell marked.
    h.Click(ViewerId::Find, "FINDER_CHORD_KEY=30");
    EXPECT_EQ(Get(h.User(), setting::kFinderKey), 30);
    h.Click(ViewerId::Find, "FINDER_CHORD_TYPE=m7");
    EXPECT_EQ(Get(h.User(), setting::kFinderChordType), "m7");
    EXPECT_NE(find.Html().find("<td bgcolor=yellow>m7</td>"), std::string::npos);

    // A position shows on the fretboard and in detail beside the list.
    const std::string position = ValueAfter(find.Html(), "<a href=\"");
    ASSERT_TRUE(position.starts_with("FINDSEL:ADDCHORD:Name=m7;")) << position;
    const std::string record = position.substr(std::string("FINDSEL:ADDCHORD:").size());
    h.Click(ViewerId::Find, position, 10);
    EXPECT_EQ(h.core.Finder().Selection(), record);
    EXPECT_NE(help.Html().find("<img src=\"BIGCHORD?" + record + "ShowFretNo=1;\""),
              std::string::npos);
    EXPECT_NE(help.Html().find("<a href=\"FINDPLAY:" + record + "\">PLAY CHORD"),
              std::string::npos);
    EXPECT_EQ(help.Html().find("[RECORD]"), std::string::npos);
    EXPECT_EQ(help.Html().find("[NAME]"), std::string::npos);
    // Selecting a position shows its detail but plays nothing.
    EXPECT_TRUE(NoteOns(h.base.output, kAuditionChannel).empty());

    // Its links label the board differently without losing the selection, and play it.
    EXPECT_EQ(ValueAfter(help.Html(), "<a href=\"FINDSEL:Dot=D;"), record);
    h.Click(ViewerId::FinderHelp, "FINDSEL:Dot=D;" + record);
    // The Dot=D link sets the diagram labels to 2 while the selection stays.
    EXPECT_EQ(Get(h.User(), setting::kDiagramLabels), 2);
    EXPECT_EQ(h.core.Finder().Selection(), record);
    // A right-click on an image whose alt text is a FINDPLAY link is passed on as that link and
    // plays the position.
    h.core.ViewerImageClick(ViewerId::Find, "FINDPLAY:ADDCHORD:" + record, true);
    h.Advance(10000);
    EXPECT_FALSE(NoteOns(h.base.output, kAuditionChannel).empty());

    h.Click(ViewerId::FinderHelp, "FINDER:HELP");
    EXPECT_EQ(help.Html().find("PLAY CHORD"), std::string::npos);
    h.Click(ViewerId::Find, position);
    h.Click(ViewerId::Find, "FINDER_CHORD_KEY=1");
    // Changing the key drops the selection.
    EXPECT_EQ(h.core.Finder().Selection(), "");
}

TEST(AppCore, LinksOfThe100ChordsPageGoToTheGroups) {
    ScratchFolder folder("kelwise-core");
    CoreHarness h(folder.Path());
    h.Start();
    const testing::FakePageView& page = h.view.Page(ViewerId::Hundred);
    // "MSG:" here is the groups' business: it opens no archive chord.
    h.Click(ViewerId::Hundred, "MSG:20,23", 10000);
    // The working chord is still the empty one from FormCreate, and nothing sounded.
    EXPECT_EQ(h.core.Archive().WorkingChord.PlayedCount(), 0);
    EXPECT_TRUE(NoteOns(h.base.output, kAuditionChannel).empty());

    const std::string shortList =
        "AddShortList:" + ValueAfter(page.Html(), "<a href=\"AddShortList:");
    ASSERT_GT(shortList.size(), std::string("AddShortList:").size());
    EXPECT_EQ(page.Html().find("Remove from short-list"), std::string::npos);
    // Adding to the short list redraws the page with the remove link.
    h.Click(ViewerId::Hundred, shortList);
    EXPECT_NE(page.Html().find("Remove from short-list"), std::string::npos);

    // The map's cells scroll the page to their pair.
    h.Click(ViewerId::Map, "Group7");
    // The map cell's group name becomes the page's anchor.
    EXPECT_EQ(page.anchor, "Group7");
    h.Click(ViewerId::Map, "HELP");
    EXPECT_NE(h.view.Page(ViewerId::Map).Html().find("The knowledge map"), std::string::npos);
    h.Click(ViewerId::Map, "MAP");
    EXPECT_NE(h.view.Page(ViewerId::Map).Html().find("Chord Knowledge Map"), std::string::npos);
}

TEST(AppCore, ClosingSilencesAPendingAuditionAndStopsTheTick) {
    ScratchFolder folder("kelwise-core");
    CoreHarness h(folder.Path());
    h.Start();
    // A course chord view starts an audition, so some Note Ons are already out.
    h.Click(ViewerId::CourseMain, "CHORDVIEW:Name=maj;Chord=022100;Root=4;Fret=3;", 400);
    const std::size_t before = NoteOns(h.base.output, kAuditionChannel).size();
    EXPECT_GT(before, 0u);
    EXPECT_TRUE(h.core.FormCloseQuery());
    EXPECT_EQ(h.core.State().ChordPlayGeneration, -1);
    h.Advance(10000);
    // Nothing more sounds after the close query, however long the time runs.
    EXPECT_EQ(NoteOns(h.base.output, kAuditionChannel).size(), before);
    // No continuation is left, because the tick stopped rescheduling once Closing was set.
    EXPECT_EQ(h.base.scheduler.Pending(), 0u);
    h.core.FormDestroy();
}

}  // namespace
}  // namespace kelwise
