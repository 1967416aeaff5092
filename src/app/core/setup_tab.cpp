/*
 * Keeps a SetupControls copy of the setup page and moves values between it and the current profile
 * in two passes. ApplyProfile reads the profile into the controls, turning stored values into list
 * positions and ranges, and sets the fretboard's look. SaveSettings writes the controls back and
 * can post ReapplyProfile, which HandleCommand runs after kReapplyDelay. loading_ mutes the change
 * handlers while the controls are being filled, and filled_ stops the controls from being saved
 * before their first fill. The same tab also sounds single notes, releasing each from Housekeeping
 * once its time is up, and loads, creates and deletes profiles.
 */
#include "app/core/setup_tab.h"

#include <algorithm>

#include "app/core/app_context.h"
#include "app/core/archive_tab.h"
#include "app/core/course_tab.h"
#include "app/core/drill_runner.h"
#include "app/core/finder_tab.h"
#include "app/core/hundred_tab.h"
#include "app/core/sound_advice.h"
#include "base/numbers.h"
#include "base/text_util.h"
#include "music/tuning.h"
#include "playback/instrument_names.h"
#include "practice/user_settings.h"
#include "views/guitar.h"

namespace kelwise {

namespace {

// The MIDI device page shows the choice, then this archive chord sounds through it.
constexpr int kDeviceTestChord = 23;
// The instrument list holds the programs from this one on.
constexpr int kFirstInstrument = 24;
// The setup page's kind of instrument list: "Guitar (nylon)" ... "Overdriven Guitar".
constexpr int kSetupInstrumentList = 4;

// `position` when the list has it, else no selection.
int ListPosition(int position, std::size_t count) {
    // Gives -1 for a negative position or one past the end: position 3 in a list of 3 gives -1.
    return position >= 0 && static_cast<std::size_t>(position) < count ? position : -1;
}

}  // namespace

// The entry's index is the stored view setting. ApplyFretboardLook mirrors the fretboard for 1 and
// 2 and flips it for 1 and 3.
const std::vector<std::string>& FretboardViewChoices() {
    static const std::vector<std::string> choices = {
        "Above view", "Front view", "LEFT-HANDED above view", "LEFT-HANDED front view"};
    return choices;
}

const std::vector<std::string>& FretboardWoodChoices() {
    static const std::vector<std::string> choices = {"Maple", "Rosewood", "Mahogany", "Ebony"};
    return choices;
}

const std::vector<std::string>& NoteStyleChoices() {
    static const std::vector<std::string> choices = {"Plain dots", "Finger numbers",
                                                     "Scale degrees ( i ii iii... notes )",
                                                     "Notes (see next control)"};
    return choices;
}

const std::vector<std::string>& ChordOrientationChoices() {
    static const std::vector<std::string> choices = {"Horizontal", "Vertical"};
    return choices;
}

const std::vector<std::string>& NotationChoices() {
    static const std::vector<std::string> choices = {
        "English notation ( C D E... notes )", "French notation ( Ut Re Mi... notes )",
        "German notation ( C D E... H notes )", "Italian notation ( Do Re Mi... notes )"};
    return choices;
}

const std::vector<std::string>& StringsLookChoices() {
    static const std::vector<std::string> choices = {"Metal", "Nylon"};
    return choices;
}

// An index past the last string note uses the last one. Index 0 gives "&1 (" followed by the
// note's name and ")".
std::string StringButtonCaption(std::size_t index, Notation notation) {
    const std::size_t at = std::min(index, kStringButtonNotes.size() - 1);
    std::string caption = "&";
    caption += static_cast<char>('1' + at);
    caption += " (";
    caption += NoteName(notation, kStringButtonNotes[at], true);
    caption += ')';
    return caption;
}

// Shows "+" before a positive offset and lets to_string supply the minus sign: 2 gives "Tuning:
// +2" and -3 gives "Tuning: -3".
std::string TuningCaption(int offset) {
    if (offset == 0) {
        return "Tuning: Concert Pitch";
    }
    return "Tuning: " + std::string(offset > 0 ? "+" : "") + std::to_string(offset);
}

SetupTab::SetupTab(AppContext& context, MainView& view, TVGuitar& guitar, CourseTab& course,
                   ArchiveTab& archive, HundredTab& hundred, FinderTab& finder, DrillRunner& drill)
    : context_(context),
      view_(view),
      guitar_(guitar),
      course_(course),
      archive_(archive),
      hundred_(hundred),
      finder_(finder),
      drill_(drill),
      later_(context.platform.scheduler) {
    // A click on the fretboard sounds its MIDI note, and the click's other values are not used.
    guitar_.OnClick = [this](int, int, int midiNote, std::uint32_t) { GClick(midiNote); };
}

// The device and instrument lists must be filled before ApplyProfile, which checks positions
// against their sizes; with empty lists, those positions come out as -1.
void SetupTab::FillLists() {
    ListMidiDeviceNames(context_.midiDevices, controls_.midiDevices);
    FillInstrumentList(controls_.instruments, kSetupInstrumentList);
    ShowControls();
}

void SetupTab::ShowControls() {
    if (OnShowControls) {
        OnShowControls();
    }
}

// --- the two passes

void SetupTab::ApplyProfile() {
    TDAXUser& user = context_.CurrentUser();
    SetupControls& c = controls_;
    view_.SetCaption(WindowCaption(context_));
    c.lbID = Get(user, setting::kProfileName);
    c.eNewUser.clear();
    c.cbLoadUser = context_.profiles.ListUsers(true);
    c.cbDeleteUser = context_.profiles.ListUsers(false);
    c.cbLoadUserIndex = -1;
    c.cbDeleteUserIndex = -1;
    c.tbTuning = Clamp(-kMaxTransposition, Get(user, setting::kTransposition), kMaxTransposition);

    // While this is set, NoteEditChange, tbTuningChange and UpdateSettings return at once and save
    // nothing.
    loading_ = true;
    FillTuningEditors();
    // The defaults are applied once per profile, and the flag records that this has been done.
    if (!Get(user, setting::kDefaultsApplied)) {
        user.ApplyDefaults();
        Set(user, setting::kDefaultsApplied, true);
    }
    drill_.SetShowChoice(std::max(0, Get(user, setting::kDrillShow)));
    c.cbMIDIDevice =
        ListPosition(std::max(0, Get(user, setting::kMidiDevice)), c.midiDevices.size());
    // The profile keeps a program number, and the list starts at kFirstInstrument, so program 24
    // is position 0 and program 30 is position 6. SaveSettings adds the offset back. A program
    // below 24 shows as position 0.
    c.cbInstrument = ListPosition(std::max(0, Get(user, setting::kInstrument) - kFirstInstrument),
                                  c.instruments.size());
    c.neDefaultMM = InRangeOr(kDefaultTempoLow, Get(user, setting::kDefaultTempo),
                              kDefaultTempoHigh, kDefaultTempo);
    c.neMaxFret =
        InRangeOr(kMinMaxFret, Get(user, setting::kMaxFret), kMaxMaxFret, kDefaultMaxFret);
    c.cbFretboardView =
        ListPosition(Get(user, setting::kFretboardView), FretboardViewChoices().size());
    c.cbFretboardWood =
        ListPosition(Get(user, setting::kFretboardWood), FretboardWoodChoices().size());
    c.cbNoteStyle = ListPosition(Get(user, setting::kNoteStyle), NoteStyleChoices().size());
    // Two-entry lists are stored as booleans: nylon strings are position 1 and vertical chords are
    // position 1.
    c.cbStringsLook = Get(user, setting::kNylonStrings) ? 1 : 0;
    c.cbChordNames = ListPosition(Get(user, setting::kNotation), NotationChoices().size());
    // The guitar is given the same notation, so the fretboard names notes the way the chord names
    // do.
    c.notation = NotationFromListPosition(Get(user, setting::kNotation));
    c.cbChordOrientation = Get(user, setting::kVerticalChords) ? 1 : 0;
    TVGuitar::Look look = guitar_.GetLook();
    look.notation = c.notation;
    guitar_.SetLook(look);
    loading_ = false;
    // SaveSettings stores the controls only after this first full fill.
    filled_ = true;
    ShowTuning();

    user.LoadMicroDoc();
    ApplyFretboardLook();
    ShowControls();
    if (OnProfileApplied) {
        OnProfileApplied();
    }
}

// The last view and wood are cached, so the guitar and view are set again only when the stored
// value changes. The nylon option is compared with the guitar's own option instead. Negative
// stored values count as 0.
void SetupTab::ApplyFretboardLook() {
    const TDAXUser& user = context_.CurrentUser();
    TVGuitar& guitar = guitar_;
    const int view = std::max(0, Get(user, setting::kFretboardView));
    if (view != cachedView_) {
        cachedView_ = view;
        guitar.SetOption(guitar_option::kMirror, view == 1 || view == 2);
        guitar.SetOption(guitar_option::kFlip, view == 1 || view == 3);
    }
    const int wood = std::max(0, Get(user, setting::kFretboardWood));
    if (wood != cachedWood_) {
        cachedWood_ = wood;
        view_.SetFretboardWood(wood);
    }
    const bool nylon = Get(user, setting::kNylonStrings);
    if (nylon != guitar.Option(guitar_option::kNylon)) {
        guitar.SetOption(guitar_option::kNylon, nylon);
    }
}

// The course page and drill show are stored even before the first fill. Everything else needs
// filled_. The max(0, ...) calls turn a control's -1 ("no selection") into the first entry.
void SetupTab::SaveSettings(bool reapply) {
    TDAXUser& user = context_.CurrentUser();
    const SetupControls& c = controls_;
    Set(user, setting::kCoursePage, course_.CurrentPage());
    Set(user, setting::kDrillShow, std::max(0, drill_.ShowChoice()));
    if (!filled_) {
        // The controls still hold their initial values, not the profile's.
        return;
    }
    StoreTuningEditors();
    Set(user, setting::kTransposition, c.tbTuning);
    // A device missing from this start's list (a synthesizer switched off) stays chosen.
    if (c.cbMIDIDevice >= 0 || Get(user, setting::kMidiDevice) < 0) {
        Set(user, setting::kMidiDevice, std::max(0, c.cbMIDIDevice));
    }
    Set(user, setting::kInstrument, std::max(0, c.cbInstrument) + kFirstInstrument);
    Set(user, setting::kDefaultTempo, c.neDefaultMM);
    Set(user, setting::kFretboardView, std::max(0, c.cbFretboardView));
    Set(user, setting::kFretboardWood, std::max(0, c.cbFretboardWood));
    Set(user, setting::kNoteStyle, std::max(0, c.cbNoteStyle));
    Set(user, setting::kNotation, std::max(0, c.cbChordNames));
    Set(user, setting::kMaxFret, c.neMaxFret);
    Set(user, setting::kVerticalChords, c.cbChordOrientation == 1);
    Set(user, setting::kNylonStrings, c.cbStringsLook == 1);
    user.SaveMicroDoc();
    // The reapply is posted rather than called. HandleCommand then runs ApplyProfile after a
    // delay.
    if (reapply) {
        context_.commands.PostCommand(CommandCode::ReapplyProfile, 0);
    }
}

// Every change saves and reapplies. The hide-fretboard setting is read again on each update.
void SetupTab::UpdateSettings(SetupControl sender) {
    if (loading_) {
        return;
    }
    SaveSettings(true);
    if (sender == SetupControl::FretboardView || sender == SetupControl::ChordOrientation ||
        sender == SetupControl::ChordNames) {
        // Every page that shows diagrams or note names follows these three at once.
        archive_.RebuildArchivePage();
        hundred_.Rebuild();
        course_.Refresh();
        finder_.Rebuild();
    }
    view_.SetFretboardVisible(!Get(context_.CurrentUser(), setting::kHideFretboard));
}

// A MidiDeviceButton press stores the device index in the profile directly. It shows the matching
// list position, which is -1 when the index is not listed. It then opens archive chord
// kDeviceTestChord so the device can be heard.
void SetupTab::HandleCommand(CommandCode code, int argument) {
    if (code == CommandCode::ReapplyProfile) {
        later_.After(kReapplyDelay, [this] { ApplyProfile(); });
    } else if (code == CommandCode::MidiDeviceButton) {
        Set(context_.CurrentUser(), setting::kMidiDevice, argument);
        controls_.cbMIDIDevice = ListPosition(argument, controls_.midiDevices.size());
        ShowControls();
        course_.Refresh();
        context_.commands.PostCommand(CommandCode::OpenArchiveChord, kDeviceTestChord);
    }
}

// --- tuning and concert pitch

void SetupTab::FillTuningEditors() {
    const TDAXUser& user = context_.CurrentUser();
    const std::string notes = NormaliseTuning(Get(user, setting::kTuningNotes));
    // The accidental text is padded with 's', so a short or empty text reads as sharps for the
    // strings it lacks.
    const std::string styles = Get(user, setting::kTuningAccidentals) + std::string(10, 's');
    // Editor 1 reads index 5, the last character, and editor 6 reads index 0.
    for (int i = 1; i <= 6; ++i) {
        // Editor i shows string i; the texts hold the lowest string first.
        const auto at = static_cast<std::size_t>(6 - i);
        SetupControls::TuningNote& editor = controls_.NoteEdit[static_cast<std::size_t>(i - 1)];
        editor.note = static_cast<unsigned char>(notes[at]);
        editor.sharp = styles[at] == 's';
    }
}

// Runs from editor 6 down to editor 1, so the texts again hold the lowest string first. Each note
// is clamped to 0..127 and stored as one character.
void SetupTab::StoreTuningEditors() {
    TDAXUser& user = context_.CurrentUser();
    std::string notes;
    std::string styles;
    for (int i = 6; i >= 1; --i) {
        const SetupControls::TuningNote& editor =
            controls_.NoteEdit[static_cast<std::size_t>(i - 1)];
        notes += static_cast<char>(Clamp(0, editor.note, 127));
        styles += editor.sharp ? 's' : 'f';
    }
    Set(user, setting::kTuningNotes, NormaliseTuning(notes));
    Set(user, setting::kTuningAccidentals, styles);
    user.NormaliseTuning();
}

// The editors are stored and then filled again, so they show the tuning as NormaliseTuning made
// it.
void SetupTab::NoteEditChange() {
    if (loading_) {
        return;
    }
    StoreTuningEditors();
    FillTuningEditors();
    ShowControls();
}

// Stores an empty tuning text and leaves it to NormaliseTuning, in FillTuningEditors, to decide
// what that reads as.
void SetupTab::btnTuningDefaultClick() {
    Set(context_.CurrentUser(), setting::kTuningNotes, "");
    FillTuningEditors();
    ShowControls();
}

// The offset is clamped to ±kMaxTransposition, and the caption is marked red when it is not 0. The
// offset goes to the playback transposition, which SoundNote also adds.
void SetupTab::ShowTuning() {
    const int offset = Clamp(-kMaxTransposition, controls_.tbTuning, kMaxTransposition);
    controls_.tbTuning = offset;
    controls_.lbTuning = TuningCaption(offset);
    controls_.lbTuningRed = offset != 0;
    context_.playback.Transposition.store(offset);
}

void SetupTab::tbTuningChange() {
    if (loading_) {
        return;
    }
    // The profile is written at once, so a re-apply pending from another change cannot move the
    // slider back.
    ShowTuning();
    // Kept in the profile at once, so that a re-apply pending from another change cannot move
    // the slider back.
    Set(context_.CurrentUser(), setting::kTransposition, controls_.tbTuning);
    ShowControls();
    if (OnConcertPitchChanged) {
        OnConcertPitchChanged();
    }
}

// --- single notes

void SetupTab::PlayNote(int openStringNote) {
    SoundNote(openStringNote, kStringButtonVelocity);
}

void SetupTab::GClick(int midiNote) {
    SoundNote(midiNote, kFretboardClickVelocity);
}

// Only one single note is held at a time, and the previous one is released first. With
// transposition 2, note 40 sounds as 42, clamped to 0..127. Housekeeping releases it once
// kSingleNoteMs has passed.
void SetupTab::SoundNote(int note, int velocity) {
    ReleaseHeldNote();
    const TDAXUser& user = context_.CurrentUser();
    context_.midiOut.PrepareMidiOut(Get(user, setting::kMidiDevice),
                                    Get(user, setting::kInstrument));
    const int sounding = Clamp(0, context_.playback.Transposition.load() + note, 127);
    context_.midiOut.SendNoteOn(sounding, kSingleNoteChannel, velocity);
    heldNote_ = sounding;
    releaseAt_ = context_.platform.clock.TickMs() + kSingleNoteMs;
}

// The note is released with a Note On at velocity 0. A heldNote_ of 0 stands for no held note.
void SetupTab::ReleaseHeldNote() {
    if (heldNote_ != 0) {
        context_.midiOut.SendNoteOn(heldNote_, kSingleNoteChannel, 0);
        heldNote_ = 0;
    }
}

// The silence reason is compared with the last one seen, so the advice is redrawn only when it
// changes.
void SetupTab::Housekeeping() {
    // A failure to open the output shows in the sound box as soon as something tried.
    if (const std::string& reason = context_.midiOut.SilentReason(); reason != soundReason_) {
        soundReason_ = reason;
        controls_.lbSoundProblem = NoSoundAdvice(reason);
        ShowControls();
    }
    if (heldNote_ != 0 && context_.platform.clock.TickMs() >= releaseAt_) {
        ReleaseHeldNote();
    }
}

void SetupTab::btnMixerClick() {
    StartMixer(context_.platform);
}

// --- profiles

void SetupTab::asdClick() {
    const int chosen = controls_.cbLoadUserIndex;
    if (chosen < 0) {
        return;
    }
    SaveSettings(true);
    if (context_.profiles.SelectUser(chosen)) {
        ProfileChanged();
    } else {
        controls_.cbLoadUserIndex = -1;
        ShowControls();
    }
    view_.SetCaption(WindowCaption(context_));
}

// A blank or all-space name is ignored. The old profile is saved without posting a reapply.
void SetupTab::btnCreateUserClick() {
    if (Trim(controls_.eNewUser).empty()) {
        return;
    }
    SaveSettings(false);
    if (context_.profiles.CreateUser(controls_.eNewUser)) {
        ProfileChanged();
    }
}

void SetupTab::btnDeleteUserClick() {
    const int chosen = controls_.cbDeleteUserIndex;
    if (chosen < 0) {
        return;
    }
    SaveSettings(true);
    if (context_.profiles.DeleteUser(chosen)) {
        ProfileChanged();
    }
}

// The callback runs first. The new profile's archive user chords and groups are then loaded, then
// ApplyProfile fills the controls, and finally the archive and 100 Chords pages are rebuilt.
void SetupTab::ProfileChanged() {
    if (OnProfileChanged) {
        OnProfileChanged();
    }
    const TDAXUser& user = context_.CurrentUser();
    // The archive's user chords and the added groups belong to the profile: the previous
    // profile's must neither show nor be stored into the new one.
    context_.archive.LoadUserChords(Get(user, setting::kUserChords));
    context_.groups.LoadForProfile(user);
    ApplyProfile();
    archive_.RebuildArchivePage();
    hundred_.Rebuild();
}

}  // namespace kelwise
