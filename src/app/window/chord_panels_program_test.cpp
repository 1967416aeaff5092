// The chord on the staff and the keyboard in the Archive's and the Finder's detail panels, in the
// real window: what they show, and the notes a click on them plays.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "app/core/key_notes.h"
#include "app/window/main_window.h"
#include "app/window/window_test_support.h"
#include "testing/test_application.h"

namespace kelwise {
namespace {

using testing::NoteOn;
using testing::NoteOns;

// The application must exist before any test creates a widget.
const QApplication& kApplication = TestApplication();

// Sent synchronously. A press reports the left button as held and a release reports none, as Qt
// does after the button comes up.
void Mouse(QWidget& widget, QEvent::Type type, QPoint at) {
    const QPointF local(at);
    QMouseEvent event(type, local, widget.mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Checks every MIDI note from 0 to 127.
std::vector<int> MarkedKeys(const TVKeyboard& keyboard) {
    std::vector<int> keys;
    for (int note = 0; note <= 127; ++note) {
        if (keyboard.Mark(note) != key_mark::kNone) {
            keys.push_back(note);
        }
    }
    return keys;
}

// Unplayed strings (column < 0) are skipped. Sorting and removing duplicates makes two strings on
// the same pitch count once, since the keyboard marks each note only once.
std::vector<int> Sounding(const TDAXChord& chord, int transposition) {
    std::vector<int> pitches;
    for (int string = 6; string >= 1; --string) {
        if (chord.ColumnOf(string) >= 0) {
            pitches.push_back(chord.PitchOf(string) + transposition);
        }
    }
    std::sort(pitches.begin(), pitches.end());
    pitches.erase(std::unique(pitches.begin(), pitches.end()), pitches.end());
    return pitches;
}

struct PanelRun : testing::WindowRun {
    using WindowRun::WindowRun;
    // Calls the view's link handler directly, failing first if none is set.
    void Click(ViewerId viewer, std::string_view link) {
        HtmlView& view = Window().View(viewer);
        ASSERT_TRUE(view.OnLinkClick);
        view.OnLinkClick(link);
    }
    // Each note-on on the keyboard channel, as note and velocity; a release shows up as velocity 0
    // in the expected list.
    std::vector<std::pair<int, int>> KeyNotesSent() const {
        std::vector<std::pair<int, int>> sent;
        for (const NoteOn& on : NoteOns(base.output, kKeyboardChannel)) {
            sent.emplace_back(on.note, on.velocity);
        }
        return sent;
    }
};

TEST(ChordPanels, TheArchiveChordOnTheStaffAndKeyboardFollowsTheConcertPitchAndPlaysItsNotes) {
    ScratchFolder folder("kelwise-chord-panels");
    PanelRun run(folder.Path());
    run.Core().ShowTab(kTabArchive);
    run.Click(ViewerId::Archive, "MSG:20,23");
    run.Pump(5000);
    const TDAXChord chord = run.Core().Archive().WorkingChord;
    ChordNotationPanel& panel = *run.Window().Archive().notation;
    const TORBStaff& staff = panel.staff->Staff();
    const TVKeyboard& keyboard = panel.keyboard->Keyboard();
    // The staff has one note per played string, while the keyboard marks the distinct sounding
    // pitches.
    EXPECT_EQ(static_cast<int>(staff.Notes().size()), chord.PlayedCount());
    EXPECT_EQ(MarkedKeys(keyboard), Sounding(chord, 0));
    run.Shot("archive_chord_panel");

    // Two semitones up: the notes move with the sound.
    run.Core().Setup().Controls().tbTuning = 2;
    run.Core().Setup().tbTuningChange();
    run.Pump(10);
    EXPECT_EQ(MarkedKeys(keyboard), Sounding(chord, 2));

    // A key sounds as it is, on the keyboard's channel, until the button comes up.
    run.base.output.Clear();
    // Takes the lowest marked key and aims at its horizontal middle, 3 px above its lower edge,
    // inside its rectangle.
    const int key = MarkedKeys(keyboard).front();
    const KeyboardKey* shown = keyboard.KeyOf(key);
    ASSERT_NE(shown, nullptr);
    const QPoint onKey((shown->rect.left + shown->rect.right) / 2, shown->rect.bottom - 3);
    Mouse(*panel.keyboard, QEvent::MouseButtonPress, onKey);
    run.Pump(100);
    Mouse(*panel.keyboard, QEvent::MouseButtonRelease, onKey);
    // A note head of the staff plays its sounding note.
    const TStaffNote& top = staff.Notes().back();
    const QPoint onHead(top.HeadX() + 6, top.y + staff.OffsetY());
    Mouse(*panel.staff, QEvent::MouseButtonPress, onHead);
    Mouse(*panel.staff, QEvent::MouseButtonRelease, onHead);
    const int highest = Sounding(chord, 2).back();
    // Press and release alternate: the key's note and its end, then the staff note and its end.
    EXPECT_EQ(run.KeyNotesSent(),
              (std::vector<std::pair<int, int>>{
                  {key, kKeyboardVelocity}, {key, 0}, {highest, kKeyboardVelocity}, {highest, 0}}));
}

TEST(ChordPanels, TheFinderShowsTheSelectedPositionOnly) {
    ScratchFolder folder("kelwise-chord-panels");
    PanelRun run(folder.Path());
    run.Core().ShowTab(kTabFinder);
    run.Pump(10);
    ChordNotationPanel& panel = *run.Window().Finder().notation;
    // Before a position is selected, both Finder widgets stay hidden.
    EXPECT_TRUE(panel.staff->isHidden());
    EXPECT_TRUE(panel.keyboard->isHidden());
    const std::string record = "Name=7#9;Chord=-1012-;Finger=-2134-;Root=10;Fret=7;Sharp=1;";
    run.Click(ViewerId::Find, "FINDSEL:ADDCHORD:" + record);
    run.Pump(100);
    EXPECT_FALSE(panel.staff->isHidden());
    EXPECT_FALSE(panel.keyboard->isHidden());
    // F7#9: F A Eb G#, the sharp ninth spelled as such.
    std::vector<std::string> names;
    for (const ChordTone& tone : panel.Chord().tones) {
        names.push_back(ToneName(panel.Chord(), tone));
    }
    // The spelling follows the record's chord type, so the ninth is written G#, not Ab.
    EXPECT_EQ(names, (std::vector<std::string>{"F", "A", "Eb", "G#"}));
    EXPECT_EQ(panel.Chord().name, "F7#9");
    run.Shot("finder_chord_panel");
}

}  // namespace
}  // namespace kelwise
