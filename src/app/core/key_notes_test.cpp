/*
 * Tests the keyboard notes through the core harness by reading back the note-ons sent on the
 * keyboard channel, plus two detail-panel tests of the chord text the finder shows and of the text
 * shown after a tuning change.
 */
#include "app/core/key_notes.h"

#include <gtest/gtest.h>

#include "app/core/core_test_support.h"
#include "practice/user_settings.h"

namespace kelwise {
namespace {

using testing::CoreHarness;
using testing::NoteOn;
using testing::NoteOns;

struct Keys {
    ScratchFolder folder{"kelwise-key-notes"};
    CoreHarness h{folder.Path()};
    KeyNotes& notes = h.core.KeyboardNotes();
    // Note and velocity of each note-on of the keyboard's channel.
    std::vector<std::pair<int, int>> Sent() const {
        std::vector<std::pair<int, int>> sent;
        for (const NoteOn& on : NoteOns(h.base.output, kKeyboardChannel)) {
            sent.emplace_back(on.note, on.velocity);
        }
        return sent;
    }
};

std::pair<int, int> On(int note, int velocity) {
    return {note, velocity};
}

TEST(KeyNotes, AKeySoundsFromPressToReleaseWithoutTheConcertPitchOffset) {
    Keys k;
    k.h.Start();
    // A transposition of 3 must not reach the note: 60 is still sent as 60.
    k.h.context.playback.Transposition.store(3);
    k.notes.KeyDown(60);
    EXPECT_EQ(k.notes.HeldNote(), 60);
    k.notes.KeyUp();
    // The second release finds nothing held and sends nothing, so only one release is expected.
    k.notes.KeyUp();
    EXPECT_EQ(k.Sent(), (std::vector<std::pair<int, int>>{On(60, kKeyboardVelocity), On(60, 0)}));
    EXPECT_EQ(k.notes.HeldNote(), -1);
}

TEST(KeyNotes, ANewPressReleasesTheHeldNoteAndPressesOffTheKeysSoundNothing) {
    Keys k;
    k.h.Start();
    k.notes.KeyDown(60);
    k.notes.KeyDown(64);
    // KeyDown(-1) still releases 64 before its range check; 128 and the last KeyUp then find
    // nothing held.
    k.notes.KeyDown(-1);
    k.notes.KeyDown(128);
    k.notes.KeyUp();
    EXPECT_EQ(k.Sent(), (std::vector<std::pair<int, int>>{On(60, kKeyboardVelocity), On(60, 0),
                                                          On(64, kKeyboardVelocity), On(64, 0)}));
}

TEST(DetailPanels, TheFinderShowsItsSelectedPositionOnTheStaffAndKeyboard) {
    Keys k;
    k.h.Start();
    const std::string record = "Name=maj;Chord=-02220;Finger=-12341;Root=9;Fret=3;";
    k.h.core.Finder().SelectFrom("FINDSEL:ADDCHORD:" + record);
    TDAXChord shown;
    shown.FromText(k.h.view.finderChord);
    EXPECT_EQ(shown.FretString(), "-02220");
    EXPECT_EQ(shown.Fret, 3);
    // Clearing the selection shows the text of a default chord.
    k.h.core.Finder().ClearSelection();
    EXPECT_EQ(TDAXChord().ToText(), k.h.view.finderChord);
}

TEST(DetailPanels, ANewConcertPitchShowsTheChordsAgain) {
    Keys k;
    k.h.Start();
    k.h.core.Archive().OpenChord(3);
    // Both panels are put in a state that a refresh must overwrite, so the test can see the tuning
    // change show them again.
    k.h.view.archiveChord.clear();
    k.h.view.finderChord = "stale";
    k.h.core.Setup().Controls().tbTuning = 2;
    k.h.core.Setup().tbTuningChange();
    EXPECT_FALSE(k.h.view.archiveChord.empty());
    EXPECT_NE(k.h.view.finderChord, "stale");
}

}  // namespace
}  // namespace kelwise
