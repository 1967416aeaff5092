/*
 * Drives SetupTab through a CoreHarness built on a scratch folder. A test usually writes values
 * into SetupControls and calls the handler the window would call, then checks the stored profile
 * settings, the fretboard's options, the fake page views and the notes recorded on the single-note
 * channel. SetupFixture lets a test change the profile before the first ApplyProfile, and its
 * Change helper copies a user edit followed by the delayed re-apply. Tests about start and close
 * order build their own harness, and one test covers NoSoundAdvice on its own.
 */
#include "app/core/setup_tab.h"

#include <gtest/gtest.h>

#include <map>

#include "app/core/core_test_support.h"
#include "app/core/sound_advice.h"
#include "practice/user_settings.h"

namespace kelwise {
namespace {

using testing::CoreHarness;
using testing::NoteOn;
using testing::NoteOns;

// The core started in an empty folder, its profile adjusted by `prepare` before the first show.
struct SetupFixture {
    // Takes any callable that accepts a TDAXUser&; it runs before h.Start, so the first
    // ApplyProfile already sees the prepared settings.
    template <typename Prepare>
    explicit SetupFixture(Prepare prepare) : folder("kelwise-setup"), h(folder.Path()) {
        prepare(h.User());
        h.Start();
    }
    // Delegates with a prepare that leaves the profile as the harness made it.
    SetupFixture() : SetupFixture([](TDAXUser&) {}) {}

    SetupTab& Setup() { return h.core.Setup(); }
    SetupControls& Controls() { return Setup().Controls(); }
    // A control changed by the user, and the re-apply that follows it.
    void Change(SetupControl sender) {
        Setup().UpdateSettings(sender);
        // Advancing 400 ms (390 + 10) runs the ReapplyProfile that UpdateSettings schedules, so
        // the checks that follow see the state after the re-apply.
        h.Advance(kReapplyDelay + 10);
    }
    // Filters to channel 14, so only string-button and fretboard-click notes are counted, not
    // other playback.
    std::vector<NoteOn> Notes() const { return NoteOns(h.base.output, kSingleNoteChannel); }

    // Declared before h: members are initialised in declaration order, so the folder exists before
    // the harness is built from its path.
    ScratchFolder folder;
    CoreHarness h;
};

TEST(SetupTab, FretboardViewChoicesSetTheMirrorAndFlipOptions) {
    SetupFixture f;
    const TVGuitar& guitar = f.h.core.Guitar();
    struct Case {
        int view;
        bool mirror;
        bool flip;
    };
    // "Above view", "Front view", "LEFT-HANDED above view", "LEFT-HANDED front view"; back to the
    // first last, so that a change in both options is seen.
    for (const Case& c :
         {Case{1, true, true}, Case{2, true, false}, Case{3, false, true}, Case{0, false, false}}) {
        // The cases give the mapping: view 1 sets mirror and flip, 2 only mirror, 3 only flip, 0
        // neither.
        f.Controls().cbFretboardView = c.view;
        f.Change(SetupControl::FretboardView);
        EXPECT_EQ(Get(f.h.User(), setting::kFretboardView), c.view);
        EXPECT_EQ(guitar.Option(guitar_option::kMirror), c.mirror) << c.view;
        EXPECT_EQ(guitar.Option(guitar_option::kFlip), c.flip) << c.view;
    }
}

TEST(SetupTab, WoodAndStringsAreAppliedOnlyWhenTheyChange) {
    SetupFixture f;
    EXPECT_EQ(f.h.view.wood, 0);
    // The fake view's wood is set to -1 so that a repeated load of wood 0 would show up.
    f.h.view.wood = -1;
    // NoteStyle is an unrelated sender, so the wood cache must stop ApplyFretboardLook from
    // loading the wood again.
    f.Change(SetupControl::NoteStyle);
    EXPECT_EQ(f.h.view.wood, -1) << "an unchanged wood is not loaded again";

    f.Controls().cbFretboardWood = 3;
    // The strings look has no event of its own here; the nylon check shows it is picked up during
    // the FretboardWood change and its re-apply.
    f.Controls().cbStringsLook = 1;
    f.Change(SetupControl::FretboardWood);
    EXPECT_EQ(f.h.view.wood, 3);
    EXPECT_EQ(Get(f.h.User(), setting::kFretboardWood), 3);
    EXPECT_TRUE(f.h.core.Guitar().Option(guitar_option::kNylon));
    EXPECT_TRUE(Get(f.h.User(), setting::kNylonStrings));
}

TEST(SetupTab, VerticalChordsRebuildThePagesWithUprightDiagrams) {
    SetupFixture f;
    const testing::FakePageView& archive = f.h.view.Page(ViewerId::Archive);
    const testing::FakePageView& hundred = f.h.view.Page(ViewerId::Hundred);
    const std::string hundredBefore = hundred.Html();
    // The horizontal diagrams start out with these separators, which gives the check after the
    // change something to lose.
    EXPECT_NE(archive.Html().find("&nbsp;</nobr>"), std::string::npos);

    f.Controls().cbChordOrientation = 1;
    // No Advance here: the pages must already be rebuilt within UpdateSettings, before any
    // re-apply.
    f.Setup().UpdateSettings(SetupControl::ChordOrientation);
    EXPECT_TRUE(Get(f.h.User(), setting::kVerticalChords));
    // Upright diagrams stand side by side without the separators of the horizontal ones.
    EXPECT_EQ(archive.Html().find("&nbsp;</nobr>"), std::string::npos);
    EXPECT_NE(hundred.Html(), hundredBefore);

    // Other controls leave the pages alone.
    const int loads = archive.loads;
    f.Controls().cbNoteStyle = 2;
    f.Setup().UpdateSettings(SetupControl::NoteStyle);
    EXPECT_EQ(archive.loads, loads);
    EXPECT_EQ(Get(f.h.User(), setting::kNoteStyle), 2);
}

TEST(SetupTab, NotationAndDiagramSettingsRebuildEveryPageOfNotesOrDiagrams) {
    struct Case {
        SetupControl sender;
        // A pointer to an int member of SetupControls, so one loop can set a different control in
        // each case.
        int SetupControls::*control;
        int value;
    };
    const Case cases[] = {
        {SetupControl::ChordNames, &SetupControls::cbChordNames, 2},  // German: "H"
        {SetupControl::ChordOrientation, &SetupControls::cbChordOrientation, 1},
        {SetupControl::FretboardView, &SetupControls::cbFretboardView, 2},  // left-handed
    };
    const ViewerId pages[] = {ViewerId::CourseMain, ViewerId::Hundred, ViewerId::Archive,
                              ViewerId::Find, ViewerId::FinderHelp};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sender));
        // A fresh fixture for each case keeps the load counts and the finder text from carrying
        // over between cases.
        SetupFixture f;
        std::map<ViewerId, int> loads;
        for (ViewerId id : pages) {
            loads[id] = f.h.view.Page(id).loads;
        }
        const std::string finderBefore = f.h.view.Page(ViewerId::Find).Html();
        // Writes the case's value through the member pointer into the fixture's controls.
        f.Controls().*c.control = c.value;
        f.Setup().UpdateSettings(c.sender);
        // At once, not at the re-apply that follows. The 100 Chords page names no notes: its
        // viewer keeps the unchanged text.
        for (ViewerId id : pages) {
            // A ChordNames change leaves the 100 Chords page's load count alone, so that pairing
            // is skipped.
            if (id == ViewerId::Hundred && c.sender == SetupControl::ChordNames) {
                continue;
            }
            EXPECT_GT(f.h.view.Page(id).loads, loads[id]) << ViewerName(id);
        }
        // The finder names its keys and draws its positions anew.
        EXPECT_NE(f.h.view.Page(ViewerId::Find).Html(), finderBefore);
    }
}

TEST(SoundAdvice, SaysWhatToInstallOrStart) {
    struct Case {
        const char* reason;
        const char* advice;  // a part of the advice
    };
    const Case cases[] = {
        {"no General MIDI SoundFont found (KELWISE_SOUNDFONT or /usr/share/sounds/sf2)",
         "sudo apt install timgm6mb-soundfont"},
        {"the SoundFont /x.sf2 could not be loaded", "the SoundFont /x.sf2 could not be loaded."},
        {"no audio output (tried pulseaudio alsa)", "Start the desktop's sound server"},
        {"no ALSA sequencer", "Built-in synthesizer"},
        {"port Synth:0 cannot be opened", "Connect and switch on the MIDI device"},
    };
    for (const Case& c : cases) {
        const std::string advice = NoSoundAdvice(c.reason);
        // A position of 0 means the advice begins with "No sound: ".
        EXPECT_EQ(advice.find("No sound: "), 0u) << c.reason;
        EXPECT_NE(advice.find(c.advice), std::string::npos) << advice;
    }
    // An empty reason gives empty advice, which matches lbSoundProblem being empty while the
    // output is open.
    EXPECT_EQ(NoSoundAdvice(""), "");
}

TEST(SetupTab, AProfileGetsTheDefaultsOnceWhenFirstShown) {
    SetupFixture f([](TDAXUser& user) {
        // With kDefaultsApplied false the first show applies the defaults, so the stored view 2
        // and instrument 28 are overwritten.
        Set(user, setting::kDefaultsApplied, false);
        Set(user, setting::kFretboardView, 2);
        Set(user, setting::kInstrument, 28);
    });
    EXPECT_TRUE(Get(f.h.User(), setting::kDefaultsApplied));
    EXPECT_EQ(Get(f.h.User(), setting::kFretboardView), 0);
    EXPECT_EQ(f.Controls().cbFretboardView, 0);
    EXPECT_EQ(f.Controls().cbInstrument, 0);
    // The defaults also reach settings that have no control on this page, such as the beat sound.
    EXPECT_EQ(Get(f.h.User(), setting::kBeatSound), 41);

    // Once applied they stay the user's choice.
    f.Controls().cbFretboardView = 2;
    f.Change(SetupControl::FretboardView);
    // Once kDefaultsApplied is true, a later ApplyProfile keeps what the user chose.
    f.Setup().ApplyProfile();
    EXPECT_EQ(Get(f.h.User(), setting::kFretboardView), 2);
    EXPECT_EQ(f.Controls().cbFretboardView, 2);
}

TEST(SetupTab, StoredNumbersOutsideTheirRangesShowAndStoreTheDefaults) {
    struct Case {
        int tempo, maxFret;
        int shownTempo, shownMaxFret;
    };
    // The cases pin the edges: tempos 60 and 160 are kept while 59, 200 and 0 become 90; max frets
    // 7 and 15 are kept while 6, 20 and 0 become 12.
    for (const Case& c : {Case{200, 20, 90, 12}, Case{59, 6, 90, 12}, Case{0, 0, 90, 12},
                          Case{60, 7, 60, 7}, Case{160, 15, 160, 15}}) {
        SetupFixture f([&c](TDAXUser& user) {
            Set(user, setting::kDefaultsApplied, true);
            Set(user, setting::kDefaultTempo, c.tempo);
            Set(user, setting::kMaxFret, c.maxFret);
        });
        EXPECT_EQ(f.Controls().neDefaultMM, c.shownTempo) << c.tempo;
        EXPECT_EQ(f.Controls().neMaxFret, c.shownMaxFret) << c.maxFret;
        // SaveSettings(false) writes the shown values back without scheduling a re-apply, so
        // out-of-range values are replaced in the profile too.
        f.Setup().SaveSettings(false);
        EXPECT_EQ(Get(f.h.User(), setting::kDefaultTempo), c.shownTempo);
        EXPECT_EQ(Get(f.h.User(), setting::kMaxFret), c.shownMaxFret);
    }
}

TEST(SetupTab, ListChoicesOutsideTheirListsAreStoredAsTheFirstEntryButTheDevice) {
    SetupFixture f([](TDAXUser& user) {
        Set(user, setting::kDefaultsApplied, true);
        // Device 9, instrument 100 and wood -4 all lie outside their lists, so each control shows
        // -1.
        Set(user, setting::kMidiDevice, 9);
        Set(user, setting::kInstrument, 100);
        Set(user, setting::kFretboardWood, -4);
    });
    // The recording driver offers one device; the instrument list has seven guitars.
    ASSERT_EQ(f.Controls().midiDevices, std::vector<std::string>{"Recorder"});
    ASSERT_EQ(f.Controls().instruments.size(), 7u);
    EXPECT_EQ(f.Controls().instruments.front(), "Guitar (nylon)");
    EXPECT_EQ(f.Controls().cbMIDIDevice, -1);
    EXPECT_EQ(f.Controls().cbInstrument, -1);
    EXPECT_EQ(f.Controls().cbFretboardWood, -1);
    f.Setup().SaveSettings(false);
    // The instrument falls back to the first list entry, "Guitar (nylon)", which is stored as 24;
    // the wood falls back to position 0.
    EXPECT_EQ(Get(f.h.User(), setting::kInstrument), 24);
    EXPECT_EQ(Get(f.h.User(), setting::kFretboardWood), 0);
    // The device list depends on what is connected at this start: the choice is kept for the
    // next one, and this one opens the first device.
    EXPECT_EQ(Get(f.h.User(), setting::kMidiDevice), 9);
    // A string button still sounds, so the output opened even though no device is selected.
    f.h.core.Setup().PlayNote(64);
    EXPECT_EQ(f.Notes().size(), 1u);
}

TEST(SetupTab, NotationChoiceNamesTheNotesOfTheEditorsAndTheFretboard) {
    SetupFixture f;
    // List position 3 of the notation choices is Italian.
    f.Controls().cbChordNames = 3;  // Italian
    f.Change(SetupControl::ChordNames);
    EXPECT_EQ(Get(f.h.User(), setting::kNotation), 3);
    EXPECT_EQ(f.Controls().notation, Notation::Italian);
    EXPECT_EQ(f.h.core.Guitar().GetLook().notation, Notation::Italian);
}

TEST(SetupTab, ConcertPitchLabelAndTransposedStringButton) {
    SetupFixture f;
    EXPECT_EQ(f.Controls().lbTuning, "Tuning: Concert Pitch");
    EXPECT_FALSE(f.Controls().lbTuningRed);

    f.Controls().tbTuning = -3;
    f.Setup().tbTuningChange();
    EXPECT_EQ(f.Controls().lbTuning, "Tuning: -3");
    // Any offset other than 0 shows the label in red; at 0 it is not red.
    EXPECT_TRUE(f.Controls().lbTuningRed);
    EXPECT_EQ(f.h.context.playback.Transposition.load(), -3);
    // String 1's open note 64 shifted by -3 sounds as 61.
    f.Setup().PlayNote(kStringButtonNotes[0]);
    ASSERT_EQ(f.Notes().size(), 1u);
    EXPECT_EQ(f.Notes()[0].note, 61);
    EXPECT_EQ(f.Notes()[0].velocity, kStringButtonVelocity);

    f.Controls().tbTuning = 2;
    f.Setup().tbTuningChange();
    EXPECT_EQ(f.Controls().lbTuning, "Tuning: +2");
    EXPECT_EQ(Get(f.h.User(), setting::kTransposition), 2);
    // A re-apply pending from another change keeps the new offset.
    f.Setup().SaveSettings(true);
    f.h.Advance(kReapplyDelay + 10);
    EXPECT_EQ(f.Controls().tbTuning, 2);
    EXPECT_EQ(f.h.context.playback.Transposition.load(), 2);
}

TEST(SetupTab, ASecondNoteWithinSixSecondsReleasesTheFirst) {
    SetupFixture f;
    const std::int64_t start = f.h.base.scheduler.TickMs();
    f.Setup().PlayNote(64);
    f.h.Advance(1000);
    // A click on the open low E string of the fretboard.
    f.Setup().GClick(40);
    const std::int64_t second = start + 1000;
    // Waits 6200 ms so that the release of 40 has happened on a housekeeping tick.
    f.h.Advance(kSingleNoteMs + 200);
    const std::vector<NoteOn> expected = {{kSingleNoteChannel, 64, 100, start},
                                          {kSingleNoteChannel, 64, 0, second},
                                          {kSingleNoteChannel, 40, 110, second}};
    const std::vector<NoteOn> notes = f.Notes();
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(std::vector<NoteOn>(notes.begin(), notes.begin() + 3), expected);
    // The housekeeping tick releases the last one 6 s after it began.
    EXPECT_EQ(notes[3].note, 40);
    EXPECT_EQ(notes[3].velocity, 0);
    EXPECT_GE(notes[3].ms, second + kSingleNoteMs);
    // The release waits for the next housekeeping tick, so it can lag the 6 s mark by up to one
    // tick interval.
    EXPECT_LE(notes[3].ms, second + kSingleNoteMs + kHousekeepingMs);
    EXPECT_EQ(f.Setup().HeldNote(), 0);
}

TEST(SetupTab, TuningEditorsShowTheProfileTuningAndStoreItNormalised) {
    SetupFixture f([](TDAXUser& user) {
        // D A D G A D, lowest first, with the fifth and first strings named with flats.
        Set(user, setting::kTuningNotes, std::string{38, 45, 50, 55, 57, 62});
        // One letter per string, lowest first: s for sharp, f for flat, so strings 5 and 1 are the
        // flats.
        Set(user, setting::kTuningAccidentals, "sfsssf");
    });
    SetupControls& c = f.Controls();
    EXPECT_EQ(c.NoteEdit[0], (SetupControls::TuningNote{62, false}));
    EXPECT_EQ(c.NoteEdit[4], (SetupControls::TuningNote{45, false}));
    EXPECT_EQ(c.NoteEdit[5], (SetupControls::TuningNote{38, true}));

    // String 2 set below string 3 (55) is raised to it; strings above follow.
    c.NoteEdit[1] = {52, false};
    f.Setup().NoteEditChange();
    EXPECT_EQ(c.NoteEdit[1].note, 55);
    EXPECT_EQ(c.NoteEdit[0].note, 62);
    EXPECT_EQ(Get(f.h.User(), setting::kTuningNotes), (std::string{38, 45, 50, 55, 55, 62}));
    // String 2's letter becomes f because the edit set sharp to false.
    EXPECT_EQ(Get(f.h.User(), setting::kTuningAccidentals), "sfssff");

    // Notes outside the editors' range are kept within it.
    c.NoteEdit[0] = {90, true};
    c.NoteEdit[5] = {20, true};
    f.Setup().NoteEditChange();
    EXPECT_EQ(c.NoteEdit[0].note, 72);
    EXPECT_EQ(c.NoteEdit[5].note, 33);

    f.Setup().btnTuningDefaultClick();
    EXPECT_EQ(c.NoteEdit[0].note, 64);
    EXPECT_EQ(c.NoteEdit[5].note, 40);
    // The default button empties the stored tuning; only SaveSettings writes the editors' notes
    // back.
    EXPECT_EQ(Get(f.h.User(), setting::kTuningNotes), "");
    f.Setup().SaveSettings(false);
    // The stored form of the default tuning that SaveSettings writes from the editors.
    EXPECT_EQ(Get(f.h.User(), setting::kTuningNotes), "(-27;@");
}

TEST(SetupTab, ProfilesAreCreatedSelectedAndDeleted) {
    SetupFixture f;
    SetupControls& c = f.Controls();
    TDataItem& root = f.h.context.profiles.UserRoot();
    EXPECT_EQ(c.lbID, "ADMIN");
    EXPECT_EQ(c.cbLoadUser, std::vector<std::string>{"ADMIN"});

    // The name is trimmed, so the profile becomes "Ann".
    c.eNewUser = "  Ann ";
    // Creating a profile first stores the current controls into ADMIN, which the check on root
    // shows.
    c.cbFretboardWood = 2;  // stored into ADMIN before Ann is made
    f.Setup().btnCreateUserClick();
    EXPECT_EQ(Get(root, setting::kFretboardWood), 2);
    EXPECT_EQ(c.lbID, "Ann");
    EXPECT_EQ(f.h.view.caption, "Kelwise - Ann");
    EXPECT_EQ(c.eNewUser, "");
    EXPECT_EQ(c.cbLoadUser, (std::vector<std::string>{"ADMIN", "Ann"}));
    EXPECT_EQ(c.cbDeleteUser, std::vector<std::string>{"Ann"});
    // The new profile starts from the defaults.
    EXPECT_EQ(c.cbFretboardWood, 0);

    // Names that differ only in case are refused with a message; a blank name is refused without
    // one, which leaves two messages.
    for (const char* refused : {"ann", "Admin", "   "}) {
        c.eNewUser = refused;
        f.Setup().btnCreateUserClick();
    }
    EXPECT_EQ(f.h.base.dialogs.messages,
              (std::vector<std::string>{"\"ann\" already exists.", "\"Admin\" already exists."}));
    EXPECT_EQ(c.cbLoadUser.size(), 2u);

    // Nothing selected: nothing happens.
    f.Setup().asdClick();
    EXPECT_EQ(c.lbID, "Ann");
    c.cbLoadUserIndex = 0;
    f.Setup().asdClick();
    EXPECT_EQ(c.lbID, "ADMIN");
    // Loading ADMIN again shows the wood it stored before Ann was made.
    EXPECT_EQ(c.cbFretboardWood, 2);
    c.cbLoadUserIndex = 1;
    f.Setup().asdClick();
    EXPECT_EQ(c.lbID, "Ann");

    // Deleting the current profile after confirmation leaves ADMIN current.
    f.h.base.dialogs.answer = false;
    c.cbDeleteUserIndex = 0;
    f.Setup().btnDeleteUserClick();
    EXPECT_EQ(c.lbID, "Ann");
    f.h.base.dialogs.answer = true;
    c.cbDeleteUserIndex = 0;
    f.Setup().btnDeleteUserClick();
    EXPECT_EQ(
        f.h.base.dialogs.questions,
        (std::vector<std::string>{"Delete user profile \"Ann\"?", "Delete user profile \"Ann\"?"}));
    EXPECT_EQ(c.lbID, "ADMIN");
    // The delete list holds the profiles other than ADMIN, so it is empty once Ann is gone.
    EXPECT_EQ(c.cbDeleteUser, std::vector<std::string>{});
    EXPECT_EQ(f.h.view.caption, "Kelwise");
    // Closing stores the selected profile, which is ADMIN at position 0.
    f.h.Close();
    EXPECT_EQ(Get(root, setting::kSelectedProfile), 0);
}

TEST(SetupTab, AnotherProfileDoesNotInheritTheUserChords) {
    ScratchFolder folder("kelwise-setup");
    {
        CoreHarness first(folder.Path());
        Set(first.User(), setting::kUserChords, "Name=Mine;Chord=022100;Finger=134211;Root=4;\r\n");
        // Closed before the second harness opens the same folder, so that start reads the chord it
        // stored.
        first.Close();
    }
    CoreHarness h(folder.Path());
    h.Start();
    const int withMine = h.context.archive.Count();
    SetupControls& c = h.core.Setup().Controls();
    c.eNewUser = "Bob";
    h.core.Setup().btnCreateUserClick();
    // Bob's archive lacks exactly the one user chord of ADMIN.
    EXPECT_EQ(h.context.archive.Count(), withMine - 1);
    EXPECT_EQ(h.view.Page(ViewerId::Archive).Html().find("Mine"), std::string::npos);
    c.cbLoadUserIndex = 0;
    h.core.Setup().asdClick();
    EXPECT_EQ(h.context.archive.Count(), withMine);
    // Switching back restores ADMIN's chords; creating Bob left them stored in ADMIN's profile.
    EXPECT_EQ(Get(h.User(), setting::kUserChords),
              "Name=Mine;Chord=022100;Finger=134211;Root=4;\r\n");
}

TEST(SetupTab, TheDrillPanelShowsTheOptionsOfTheSelectedProfile) {
    SetupFixture f([](TDAXUser& admin) {
        Set(admin, setting::kDrillShow, 2);
        Set(admin, setting::kDoubleQuestion, true);
    });
    SetupControls& c = f.Controls();
    // The drill panel follows the profile through OnProfileApplied, both at the first show and
    // after each profile change.
    EXPECT_EQ(f.h.core.Drill().Panel().Show, 2);
    c.eNewUser = "Ann";
    f.Setup().btnCreateUserClick();
    EXPECT_EQ(f.h.core.Drill().Panel().Show, 0);
    EXPECT_FALSE(f.h.core.Drill().Panel().DoubleQ);
    c.cbLoadUserIndex = 0;
    f.Setup().asdClick();
    EXPECT_EQ(f.h.core.Drill().Panel().Show, 2);
    EXPECT_TRUE(f.h.core.Drill().Panel().DoubleQ);
}

TEST(SetupTab, ClosingBeforeTheFirstShowKeepsTheStoredSettings) {
    ScratchFolder folder("kelwise-setup");
    CoreHarness h(folder.Path());
    Set(h.User(), setting::kFretboardWood, 3);
    Set(h.User(), setting::kDefaultTempo, 120);
    Set(h.User(), setting::kTuningNotes, std::string{38, 45, 50, 55, 59, 64});
    // FormCreate without Start means ApplyProfile never filled the controls, so closing must not
    // write their initial values over the profile.
    h.core.FormCreate();
    h.Close();
    EXPECT_EQ(Get(h.User(), setting::kFretboardWood), 3);
    EXPECT_EQ(Get(h.User(), setting::kDefaultTempo), 120);
    EXPECT_EQ(Get(h.User(), setting::kTuningNotes), (std::string{38, 45, 50, 55, 59, 64}));
}

TEST(SetupTab, AMidiDeviceButtonStoresTheChoiceAndMixerStartsTheVolumeControl) {
    SetupFixture f([](TDAXUser& user) {
        Set(user, setting::kDefaultsApplied, true);
        Set(user, setting::kMidiDevice, 3);
    });
    EXPECT_EQ(f.Controls().cbMIDIDevice, -1);
    // The command is posted, not called, so Advance must run the queue before the check.
    f.h.core.PostCommand(CommandCode::MidiDeviceButton, 0);
    f.h.Advance(10);
    EXPECT_EQ(f.Controls().cbMIDIDevice, 0);
    EXPECT_EQ(Get(f.h.User(), setting::kMidiDevice), 0);

    f.Setup().btnMixerClick();
    EXPECT_EQ(f.h.base.desktop.mixers, 1);
    // When the mixer is not installed, the user is told what to install instead of having it
    // started.
    f.h.base.desktop.mixerInstalled = false;
    f.Setup().btnMixerClick();
    EXPECT_EQ(f.h.base.dialogs.messages, std::vector<std::string>{"Install pavucontrol"});
}

}  // namespace
}  // namespace kelwise
