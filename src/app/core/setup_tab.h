#pragma once
// The Setup tab's logic: moving settings between the profile and the controls (ApplyProfile,
// SaveSettings), what each setting changes elsewhere (fretboard look, notation, diagram
// orientation, concert pitch), the tuning editors, the single notes of the string buttons and
// of fretboard clicks, and the profiles. AppCore owns one and routes to it:
//   - ApplyProfile at the first show and after profile changes, SaveSettings at exit,
//   - the commands ReapplyProfile (390 ms after a change) and MidiDeviceButton (a MIDI device
//     button of a page),
//   - FillLists during FormCreate, the housekeeping tick (a single note's release after 6 s).
//
// The page's controls are SetupControls, a plain record the core fills and reads; the window
// shows it (OnShowControls) and writes what the user changes into it before it calls the
// control's handler. Tests drive the handlers the same way. UI thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/continuations.h"
#include "base/command_codes.h"
#include "music/note_names.h"
#include "playback/tempo.h"

namespace kelwise {

class AppContext;
class ArchiveTab;
class CourseTab;
class DrillRunner;
class FinderTab;
class HundredTab;
class MainView;
class TVGuitar;

inline constexpr int kReapplyDelay = 390;

// Ranges and defaults of the number controls.
inline constexpr int kMinMaxFret = 7;
inline constexpr int kMaxMaxFret = 15;
inline constexpr int kDefaultMaxFret = 12;
inline constexpr int kMaxTransposition = 5;
inline constexpr int kLowestTuningNote = 33;
inline constexpr int kHighestTuningNote = 72;

// Single notes: the channel, the velocities of a string button and of a fretboard click, and
// how long a note sounds.
inline constexpr int kSingleNoteChannel = 14;
inline constexpr int kStringButtonVelocity = 100;
inline constexpr int kFretboardClickVelocity = 110;
inline constexpr int kSingleNoteMs = 6000;

// The open-string notes of the string buttons "&1 (E)" ... "&6 (E)" (their Tag).
inline constexpr std::array<int, 6> kStringButtonNotes = {64, 59, 55, 50, 45, 40};

// The choices of the Setup page's lists, in list order.
const std::vector<std::string>& FretboardViewChoices();
const std::vector<std::string>& FretboardWoodChoices();
const std::vector<std::string>& NoteStyleChoices();
const std::vector<std::string>& ChordOrientationChoices();
const std::vector<std::string>& NotationChoices();
const std::vector<std::string>& StringsLookChoices();

// The caption of string button i (0 for string 1): "&1 (E)" ... "&6 (E)", the open string's
// note named in the notation ("&2 (H)" in German).
std::string StringButtonCaption(std::size_t index, Notation notation);

// "Tuning: Concert Pitch", "Tuning: -3", "Tuning: +2".
std::string TuningCaption(int offset);

// The controls of the Setup page. A list position of -1 means no selection.
struct SetupControls {
    struct TuningNote {
        int note = 60;
        bool sharp = true;  // black keys named with a sharp, else with a flat
        bool operator==(const TuningNote&) const = default;
    };

    // The lists; filled once by FillLists.
    std::vector<std::string> midiDevices;
    std::vector<std::string> instruments;

    int cbMIDIDevice = -1;
    int cbInstrument = -1;
    int neDefaultMM = kDefaultTempo;
    int neMaxFret = kDefaultMaxFret;
    int cbFretboardView = 0;
    int cbFretboardWood = 0;
    int cbNoteStyle = 0;
    int cbChordOrientation = 0;  // 1 "Vertical"
    int cbChordNames = 0;
    int cbStringsLook = 0;  // 1 "Nylon"

    // NoteEdit1 (string 1, high) ... NoteEdit6 (string 6, low).
    std::array<TuningNote, 6> NoteEdit{};
    // The notation the tuning editors name their notes in.
    Notation notation = Notation::English;

    // The concert-pitch offset and its label.
    int tbTuning = 0;
    std::string lbTuning = "Tuning: Concert Pitch";
    bool lbTuningRed = false;

    // Why nothing sounds and what to do, in the sound box; empty while the output is open.
    std::string lbSoundProblem;

    // The profiles.
    std::string lbID;
    std::vector<std::string> cbLoadUser;
    std::vector<std::string> cbDeleteUser;
    int cbLoadUserIndex = -1;
    int cbDeleteUserIndex = -1;
    std::string eNewUser;
};

// The senders of UpdateSettings.
enum class SetupControl {
    MIDIDevice,
    Instrument,
    DefaultMM,
    MaxFret,
    FretboardView,
    FretboardWood,
    NoteStyle,
    ChordOrientation,
    ChordNames,
    StringsLook,
};

class SetupTab {
  public:
    SetupTab(AppContext& context, MainView& view, TVGuitar& guitar, CourseTab& course,
             ArchiveTab& archive, HundredTab& hundred, FinderTab& finder, DrillRunner& drill);
    SetupTab(const SetupTab&) = delete;
    SetupTab& operator=(const SetupTab&) = delete;

    // Fills the device and instrument lists.
    void FillLists();
    void ApplyProfile();
    // With `reapply`, ReapplyProfile follows.
    void SaveSettings(bool reapply);
    void HandleCommand(CommandCode code, int argument);
    // Releases a single note whose time is up.
    void Housekeeping();

    // The controls' events. Each reads the controls as the user left them.
    void UpdateSettings(SetupControl sender);
    void NoteEditChange();
    void btnTuningDefaultClick();
    void tbTuningChange();
    // A string button, with the open-string note of its Tag.
    void PlayNote(int openStringNote);
    // A click on the fretboard, with the clicked position's note.
    void GClick(int midiNote);
    void btnMixerClick();
    void asdClick();
    void btnCreateUserClick();
    void btnDeleteUserClick();

    SetupControls& Controls() { return controls_; }
    const SetupControls& Controls() const { return controls_; }
    // While ApplyProfile fills the controls; their change events are ignored meanwhile.
    bool Loading() const { return loading_; }
    // The note a string button or a fretboard click holds, 0 for none.
    int HeldNote() const { return heldNote_; }

    // The window shows the controls again; called whenever the core changed them.
    std::function<void()> OnShowControls;
    // Called at the end of every ApplyProfile, for what other pages show of the profile (the
    // drill panel's options, the selected groove slot).
    std::function<void()> OnProfileApplied;
    // Another profile became the current one (chosen, created or left by a deletion); runs
    // before the archive and the groups are reloaded for it.
    std::function<void()> OnProfileChanged;
    // Called when the concert-pitch slider moves, for the pages that show sounding notes.
    std::function<void()> OnConcertPitchChanged;

  private:
    void ShowControls();
    // The fretboard's view options, wood and strings; only what changed since the last pass.
    void ApplyFretboardLook();
    // The tuning editors from the profile's tuning, and back.
    void FillTuningEditors();
    void StoreTuningEditors();
    // The label and the transposition from tbTuning.
    void ShowTuning();
    // After another profile became current: its chords and groups, then ApplyProfile.
    void ProfileChanged();
    void SoundNote(int note, int velocity);
    void ReleaseHeldNote();

    AppContext& context_;
    MainView& view_;
    TVGuitar& guitar_;
    CourseTab& course_;
    ArchiveTab& archive_;
    HundredTab& hundred_;
    FinderTab& finder_;
    DrillRunner& drill_;
    Continuations later_;
    SetupControls controls_;
    bool loading_ = false;
    // Set once ApplyProfile has filled the controls from a profile.
    bool filled_ = false;
    // The view and wood the fretboard shows; -1 until the first pass.
    int cachedView_ = -1;
    int cachedWood_ = -1;
    // The single note that sounds and when it is released.
    int heldNote_ = 0;
    std::string soundReason_;  // the output's failure the sound box shows
    std::int64_t releaseAt_ = 0;
};

}  // namespace kelwise
