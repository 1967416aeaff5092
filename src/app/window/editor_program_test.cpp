// Own chords and own groups from start to end, off screen: the real window and core on a
// platform of fakes in a temporary data folder, with restarts in between.
#include <gtest/gtest.h>

#include <sstream>

#include <QApplication>
#include <QMenu>
#include <QPainter>

#include "app/command_line.h"
#include "app/window/main_window.h"
#include "app/window/window_test_support.h"
#include "practice/user_settings.h"
#include "testing/test_application.h"
#include "testing/widget_events.h"

namespace kelwise {
namespace {

// End-to-end tests that drive the real main window and core, through the WindowRun harness, over a
// scratch data folder. EditorRun adds input helpers on top of that harness: pressing diagram
// cells, typing a name, clicking viewer links, finding the newest own chord and right-clicking
// archive pictures. Each test works inside one braced run, then checks what was saved by starting
// a fresh run, or the command-line listing, on the same folder. ShotWithDialog and Shot save
// pictures along the way, and ShotWithDialog does so only when an environment variable names a
// directory.
const QApplication& kApplication = TestApplication();

struct EditorRun : testing::WindowRun {
    using WindowRun::WindowRun;

    ArchivePage& Page() { return Window().Archive(); }
    ArchiveTab& Archive() { return Core().Archive(); }

    // A press on a cell of the big diagram, where the profile's orientation puts it.
    void Press(int string, int column, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const TDAXUser& user = User();
        // The orientation comes from two settings. kFretboardView 2 sets both flags, 1 sets only
        // the third argument, 3 sets only the second, and 0 sets neither.
        const BigDiagramGeometry geometry(
            Get(user, setting::kVerticalChords), Get(user, setting::kFretboardView) >= 2,
            Get(user, setting::kFretboardView) == 1 || Get(user, setting::kFretboardView) == 2);
        // The press lands 3 px right of and 3 px above the cell centre.
        testing_support::Mouse(*Page().pbChordX, QEvent::MouseButtonPress,
                               geometry.CellCentre(string, column) + QPoint(3, -3), button,
                               modifiers);
        Pump(50);
    }
    void TypeName(const QString& name) {
        QLineEdit& edit = *Page().eName;
        // Selecting everything first makes the typed text replace the current name, for example a
        // name filled in by Copy.
        edit.selectAll();
        for (const QChar c : name) {
            // Each character is sent as its own key event, so the edit's filtering sees each one;
            // the test relies on this when ';' and '=' are dropped.
            testing_support::Key(edit, 0, Qt::NoModifier, QString(c));
        }
        Pump(10);
    }
    void Link(ViewerId viewer, std::string_view link, int ms = 50) {
        Window().View(viewer).OnLinkClick(link);
        Pump(ms);
    }
    int LastUserChord() {
        TDAXChords& archive = Context().archive;
        // The scan runs from the end and returns the highest index whose chord is not built-in, or
        // -1 when there is none. The test reads -1 after a delete as "no own chord left".
        for (int i = archive.Count() - 1; i >= 0; --i) {
            if (!archive.Get(i)->BuiltIn) {
                return i;
            }
        }
        return -1;
    }
    // A right-click on the archive picture of chord `index`, as the viewer reports it.
    void RightClickChord(int index) {
        // The viewer reports the image click with an empty first field and the chord index as
        // text.
        Window().View(ViewerId::Archive).OnImageClick({"", std::to_string(index), Qt::RightButton});
        Pump(10);
    }
};

// With KELWISE_SHOT_DIR set: the main window with the dialog over it where it stands, under a
// plain title bar carrying the dialog's caption (off screen there is no window frame to show it).
void ShotWithDialog(EditorRun& run, const std::string& name) {
    // Without the variable, no picture is written.
    const char* dir = std::getenv("KELWISE_SHOT_DIR");
    if (dir == nullptr) {
        return;
    }
    constexpr int kTitleBar = 20;
    TfmNewGroup& dialog = run.Window().NewGroupWindow();
    QPixmap picture = run.Window().grab();
    QPainter painter(&picture);
    // The grab of the main window starts at its own origin, so the dialog is placed relative to
    // the window. A dialog that sits less than kTitleBar px below the window's top gets its bar
    // clipped.
    const QPoint at = dialog.pos() - run.Window().pos();
    painter.fillRect(QRect(at.x(), at.y() - kTitleBar, dialog.width(), kTitleBar),
                     QColor(40, 60, 110));
    painter.setPen(Qt::white);
    painter.drawText(QRect(at.x() + 4, at.y() - kTitleBar, dialog.width() - 8, kTitleBar),
                     Qt::AlignVCenter | Qt::AlignLeft, dialog.windowTitle());
    // The dialog is painted last, so it covers the window beneath it.
    painter.drawPixmap(at, dialog.grab());
    painter.end();
    picture.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

// Runs the command line on the data folder and fails the test, printing stderr, on a nonzero exit
// code. It returns whatever was written to stdout.
std::string ListChords(const std::filesystem::path& folder) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine({"--data-dir", folder.string(), "--list-chords"}, out, err), 0)
        << err.str();
    return out.str();
}

TEST(EditorProgram, OwnChordsAreMadeDrilledAndDeleted) {
    ScratchFolder folder("kelwise-editor-program");
    std::string record;
    {
        // Closing the braces ends this run before the command line and a second run read the same
        // folder.
        EditorRun run(folder.Path());
        run.Core().ShowTab(kTabArchive);
        run.Pump(10);
        run.Page().btnChordNew->click();
        run.Pump(10);
        EXPECT_TRUE(run.Page().eName->isVisible());
        EXPECT_FALSE(run.Page().lblName->isVisible());
        EXPECT_FALSE(run.Page().btnChordNew->isVisible());
        EXPECT_FALSE(run.Page().btnChordOK->isEnabled());

        // C as the root on string 5 (Ctrl), E and G above, a finger by the right button; the
        // last three clicks sound the chord.
        run.base.output.Clear();
        // The three right presses on the root's cell leave finger 3 there, as FingerString shows
        // below.
        run.Press(5, 3, Qt::LeftButton, Qt::ControlModifier);
        run.Press(4, 2);
        run.Press(3, 0);
        run.Press(5, 3, Qt::RightButton);
        run.Press(5, 3, Qt::RightButton);
        run.Press(5, 3, Qt::RightButton);
        // The long pump gives the audition time to send its notes before the output is checked.
        run.Pump(4000);
        EXPECT_EQ(run.Archive().WorkingChord.FretString(), "-320--");
        EXPECT_EQ(run.Archive().WorkingChord.FingerString(), "-3----");
        EXPECT_EQ(run.Archive().WorkingChord.Root, 0);
        EXPECT_FALSE(testing::NoteOns(run.base.output, kAuditionChannel).empty());
        run.TypeName("my C;=");  // the record's separators are not taken
        EXPECT_EQ(run.Page().eName->text(), "my C");
        EXPECT_TRUE(run.Page().btnChordOK->isEnabled());
        run.Shot("editor-in-use");
        run.Page().btnChordOK->click();
        run.Pump(10);

        const int index = run.LastUserChord();
        ASSERT_GE(index, 0);
        // The saved text is kept so it can be compared with the listing and with the chord as
        // loaded after a restart.
        record = run.Context().archive.Get(index)->ToText();
        EXPECT_NE(record.find("Name=my C;Chord=-320--;"), std::string::npos) << record;
        EXPECT_FALSE(run.Page().eName->isVisible());
        EXPECT_EQ(run.Page().lblName->text(), "my C");
        // Dark blue in the list.
        EXPECT_NE(run.Window().View(ViewerId::Archive).Html().find("Color=$900000"),
                  std::string::npos);

        // It can be drilled from its drill links.
        const std::string drill =
            testing::FindLink(run.Window().View(ViewerId::ChordDrills).Html(), "ChordDrill@1");
        ASSERT_FALSE(drill.empty());
        run.Link(ViewerId::ChordDrills, drill, 200);
        EXPECT_TRUE(run.Core().Drill().Running());
        EXPECT_TRUE(run.Window().DrillPanelVisible());
        run.Core().StopAll();
        run.Pump(100);
    }
    EXPECT_NE(ListChords(folder.Path()).find(record), std::string::npos);
    {
        EditorRun run(folder.Path());
        // After the restart, the own chord loads back with exactly the text it was saved with.
        const int index = run.LastUserChord();
        ASSERT_GE(index, 0);
        EXPECT_EQ(run.Context().archive.Get(index)->ToText(), record);
        run.Core().ShowTab(kTabArchive);
        // Built-in chords have no menu.
        run.RightClickChord(0);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        run.RightClickChord(index);
        ASSERT_EQ(QApplication::activePopupWidget(), run.Page().pmChords);
        run.Shot("editor-delete-menu");
        // The queued answer "yes" is given to the delete confirmation, whose question is checked
        // below.
        run.base.dialogs.answers = {true};
        run.Page().Deletethischord1->trigger();
        // The action is triggered directly, so the popup is closed by hand.
        run.Page().pmChords->close();
        run.Pump(10);
        EXPECT_EQ(run.base.dialogs.questions.back(), "Sure?");
        EXPECT_EQ(run.LastUserChord(), -1);

        // Copy of a built-in chord with one string changed is a new own chord.
        run.Link(ViewerId::Archive, "MSG:20,23", 100);
        const TDAXChord builtIn = *run.Context().archive.Get(23);
        run.Page().btnChordCopy->click();
        run.Pump(10);
        EXPECT_EQ(run.Page().eName->text().toStdString(), builtIn.Name);
        const int low = builtIn.LowestString();
        // Moves the lowest string to column 3 if it sits at 4, and to 4 otherwise, so its fret
        // always changes. For example, a chord at column 4 gets pressed at 3.
        run.Press(low, builtIn.ColumnOf(low) == 4 ? 3 : 4);
        ASSERT_TRUE(run.Page().btnChordOK->isEnabled());
        run.Page().btnChordOK->click();
        run.Pump(10);
        const int copy = run.LastUserChord();
        ASSERT_GE(copy, 0);
        EXPECT_NE(run.Context().archive.Get(copy)->FretString(), builtIn.FretString());
        EXPECT_EQ(run.Context().archive.Get(copy)->Name, builtIn.Name);
        // No message dialog came up while making the copy.
        EXPECT_TRUE(run.base.dialogs.messages.empty());
    }
    const std::string listed = ListChords(folder.Path());
    // The deleted chord's record is gone from the listing, even though the copy was saved.
    EXPECT_EQ(listed.find(record), std::string::npos);
}

// Covers cancelling the dialog, the blinking caption, building a group from archive clicks,
// reordering and deleting inside the dialog, adding the group, and finding it again after a
// restart.
TEST(EditorProgram, AnAddedGroupFromThreeArchiveClicks) {
    ScratchFolder folder("kelwise-group-program");
    std::string key;
    {
        EditorRun run(folder.Path());
        TfmNewGroup& dialog = run.Window().NewGroupWindow();
        run.Core().ShowTab(kTab100);
        // The count before any dialog use, so both the cancel and the add can be measured against
        // it.
        const int groups = run.Context().groups.Count();

        // Cancel leaves nothing behind.
        run.Link(ViewerId::Hundred, "AddGroup");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(run.Page().lblName->text(), "Click chords to add them to the group");
        run.Link(ViewerId::Archive, "MSG:20,23");
        run.Link(ViewerId::Archive, "MSG:20,40");
        dialog.btnCancel->click();
        run.Pump(10);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(run.Page().lblName->text(), "Click a chord to open it");
        EXPECT_EQ(run.Context().groups.Count(), groups);
        EXPECT_EQ(Get(run.User(), setting::kUserGroups), "");

        run.Core().ShowTab(kTab100);
        run.Link(ViewerId::Hundred, "AddGroup");
        EXPECT_TRUE(dialog.isVisible());
        // Opening the dialog switches the pages to the archive, where the chords are clicked.
        EXPECT_EQ(run.Window().Pages().currentIndex(), kTabArchive);
        // The caption blinks with the housekeeping tick.
        bool lit = false;
        bool dark = false;
        // The callback runs while events are pumped and records whether the lit and dark captions
        // were each seen within 1200 ms.
        run.Pump(1200, [&] {
            lit = lit || dialog.windowTitle() == " Chords Group";
            dark = dark || dialog.windowTitle().isEmpty();
        });
        EXPECT_TRUE(lit);
        EXPECT_TRUE(dark);
        // Add stays disabled while the group is still empty.
        EXPECT_FALSE(dialog.btnAdd->isEnabled());
        // One picture of each phase of the blinking.
        bool shotLit = false;
        bool shotDark = false;
        run.Pump(1000, [&] {
            const bool unlit = dialog.windowTitle().isEmpty();
            // The reference picks the flag for the current phase, so only the first sighting of
            // each phase is saved.
            bool& taken = unlit ? shotDark : shotLit;
            if (!taken) {
                taken = true;
                ShotWithDialog(run, unlit ? "group-dialog-blink-dark" : "group-dialog-blink-lit");
            }
        });

        const NewGroupDialog& logic = run.Core().NewGroup();
        std::vector<std::string> frets;
        // Each fret string is read before its click, so the expected key can be built from them
        // afterwards.
        for (int index : {23, 40, 61}) {
            frets.push_back(run.Context().archive.Get(index)->FretString());
            run.Link(ViewerId::Archive, "MSG:20," + std::to_string(index));
        }
        EXPECT_EQ(logic.WorkingGroup().Count(), 3);
        EXPECT_EQ(dialog.windowTitle(), " Chords Group");
        EXPECT_TRUE(dialog.btnAdd->isEnabled());
        // In group mode, archive clicks add chords to the group and put no played notes into the
        // working chord.
        EXPECT_EQ(run.Archive().WorkingChord.PlayedCount(), 0);
        ShotWithDialog(run, "group-dialog-three");
        // Starting from [23, 40, 61], UP:2 gives [23, 61, 40] and DEL:0 leaves [61, 40]. The key
        // is therefore frets[2] and then frets[1], each followed by a comma.
        dialog.H->OnLinkClick("UP:2");
        dialog.H->OnLinkClick("DEL:0");
        key = frets[2] + "," + frets[1] + ",";
        EXPECT_EQ(logic.WorkingGroup().GroupKey(), key);
        dialog.btnAdd->click();
        run.Pump(50);
        EXPECT_FALSE(dialog.isVisible());
        // Adding the group returns the pages to the Hundred tab.
        EXPECT_EQ(run.Window().Pages().currentIndex(), kTab100);
        const std::string& page = run.Window().View(ViewerId::Hundred).Html();
        EXPECT_NE(page.find("ChordDrillX@1"), std::string::npos);
        EXPECT_NE(page.find("DelAddGroup:"), std::string::npos);
        EXPECT_EQ(run.Context().groups.Count(), groups + 1);
        run.Shot("group-added");
    }
    // A fresh run on the folder must load the added group last, with the same key, and list it
    // with its delete link.
    EditorRun next(folder.Path());
    const TGroup* last = next.Context().groups.Get(next.Context().groups.Count() - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->IsAdded());
    EXPECT_EQ(last->GroupKey(), key);
    EXPECT_NE(next.Window().View(ViewerId::Hundred).Html().find("DelAddGroup:"), std::string::npos);
}

}  // namespace
}  // namespace kelwise
