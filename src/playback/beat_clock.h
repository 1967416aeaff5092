#pragma once
// The beat clock: the playback state shared by the UI thread and the playback thread.
//
// It counts sub-beats, beats, bars and steps, walks the step sequence (with the back-and-forth
// order of question/answer drills), holds the groove cells and the per-channel sound settings
// the playback thread sends, and posts beat positions, step changes and tempo points as commands.
//
// One recursive mutex (with priority inheritance) guards all of it. Every operation takes it for
// its whole body; code that needs several fields at once, or fields without an operation of their
// own, holds Lock() and works on State. The playback thread holds the lock only to copy what a
// sub-beat plays and to tick, never while it waits or sends, and it reads the pace (tempo and
// sub-beats per beat) at every poll without the lock: each release of the lock publishes the pace.
// Commands are posted, never sent, so the clock never waits for the UI.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string_view>

#include "base/platform.h"
#include "playback/inheriting_mutex.h"
#include "playback/note_string.h"

namespace kelwise {

struct Step {
    NoteString notes;
    std::int32_t atom = 0;  // written by the drill code: the atom index ...
    std::int32_t kind = 0;  // ... and the kind (1 or 2) of the step
    // When positive, the tempo from the start of this step on: a progression speeds up each
    // time round exactly at the bar where the round begins.
    std::int32_t tempo = 0;
};

struct CellFlags {
    bool strike = false;
    bool release = false;
    bool upStroke = false;
};

// Track kinds.
inline constexpr int kDrumTrack = 0;
inline constexpr int kBassTrack = 1;
inline constexpr int kChordTrack = 2;

class BeatClock {
  public:
    static constexpr int kMaxSteps = 2000;
    static constexpr int kChannels = 16;
    static constexpr int kGridBeats = 8;
    static constexpr int kGridSubSteps = 4;
    static constexpr int kCellsPerChannel = kGridBeats * kGridSubSteps;
    static constexpr int kDefaultTempo = 60;

    struct State {
        // Counters and metre.
        int subStep = 0;
        int beat = 0;
        int bar = 0;
        int stepIndex = 0;
        int secondPass = 0;
        int subStepsPerBeat = 4;
        int beatsPerBar = 4;
        int barsPerStep = 1;
        int tempo = 0;  // beats per minute; 0 (or less) plays at 60

        // Cycle control.
        std::uint8_t cycleState = 0;
        bool cycleEnabled = false;
        bool doubleQuestion = false;
        bool doubleAnswer = false;
        bool doubleTime = false;
        bool freeRunning = false;
        bool stopped = false;
        bool tempoNotify = false;
        int tempoNotifyEvery = 4;
        int stepCount = 0;

        std::array<Step, kMaxSteps> steps{};
        NoteString currentNotes;
        NoteString displayNotes;

        // Groove: cell = beat * 4 + subStep; 0 silence, 1..7 strike (4 up-stroke), 8 release.
        std::array<std::array<std::uint8_t, kCellsPerChannel>, kChannels> cells{};
        int trackCount = 0;
        std::array<int, kChannels> trackKind{};

        // Channel settings; the playback thread clears a flag after sending its value.
        std::array<int, kChannels> patch{};
        std::array<bool, kChannels> patchDirty{};
        std::array<int, kChannels> pan{};
        std::array<bool, kChannels> panDirty{};
        std::array<int, kChannels> drumNote{};  // MIDI note: the sound choice + 35
        std::array<bool, kChannels> drumNoteDirty{};
        std::array<int, kChannels> volume{};  // Note On velocity of the track

        // The channel's cell at the current beat and sub-beat; nothing outside the grid.
        CellFlags CellAt(int channel) const;
        // The notes of step `index`; empty outside the sequence.
        NoteString StepNotes(int index) const;
        // The tempo that plays: `tempo`, or 60 when it is not positive.
        int PlayingTempo() const { return tempo > 0 ? tempo : kDefaultTempo; }
    };

    // The lock and the state it guards, for as long as this object lives. Letting go of it
    // publishes the pace.
    class Access {
      public:
        ~Access() { clock_->PublishPace(); }
        Access(const Access&) = delete;
        Access& operator=(const Access&) = delete;
        State* operator->() { return &clock_->state_; }
        State& operator*() { return clock_->state_; }

      private:
        friend class BeatClock;
        explicit Access(BeatClock& clock) : lock_(clock.mutex_), clock_(&clock) {}
        std::unique_lock<InheritingRecursiveMutex> lock_;
        BeatClock* clock_;
    };

    // What the length of a sub-beat follows.
    struct Pace {
        int tempo = kDefaultTempo;  // as it plays: never below 1
        int subStepsPerBeat = 4;    // never below 1
    };

    explicit BeatClock(CommandSink* target = nullptr) : target_(target) { PublishPace(); }
    BeatClock(const BeatClock&) = delete;
    BeatClock& operator=(const BeatClock&) = delete;

    Access Lock() { return Access(*this); }

    // The pace as of the last release of the lock; any thread, without the lock.
    Pace CurrentPace() const;

    // Where notifications go; none are posted while it is null.
    void SetNotificationTarget(CommandSink* target);

    void SetTempo(int bpm);
    void SetMetre(int barsPerStep, int beatsPerBar, int subStepsPerBeat);
    void SetDoubleTime(bool on);
    // Back to the start of the sequence: counters 0, not stopped, tempo 0 made 60.
    void Reset();
    void ClearSequence();
    // False (and nothing stored) when the sequence is full. A positive `tempo` takes effect when
    // the step begins (not for the step the sequence starts with: the run sets that tempo).
    bool AddStep(std::string_view notes, int atom, int kind, int tempo = 0);
    // Two six-note chords a semitone apart, from step 0.
    void LoadTestSequence();
    // The current chord (and its display copy) := the notes of the current step.
    void LoadCurrentNotes();

    void SetPatch(int channel, int value);
    void MarkAllPatchesDirty();
    void SetPan(int channel, int value);
    // Stores value + 35.
    void SetDrumNote(int channel, int value);
    void SetVolume(int channel, int value);

    CellFlags CellAt(int channel);
    NoteString CurrentNotes();

    // One sub-beat forward; called by the playback thread once per played sub-beat.
    void Tick();

    // The beat-position argument of the notification for the current position.
    static int BeatPositionValue(const State& state);

  private:
    void Beat(State& s);
    void AdvanceStep(State& s);
    void Post(CommandCode code, int argument);
    // Called with the lock held.
    void PublishPace();

    InheritingRecursiveMutex mutex_;
    State state_;
    CommandSink* target_;
    // Tempo in the high half, sub-beats per beat in the low half.
    std::atomic<std::uint64_t> pace_{0};
};

}  // namespace kelwise
