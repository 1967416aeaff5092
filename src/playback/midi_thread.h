#pragma once
// TMidiThread: what the playback thread does, written against PlaybackTiming so that the same
// logic plays in real time (Playback runs Run() on its own thread) and offline (OfflinePlayer
// runs it on a virtual clock and records what it sends).
//
// A run: an optional count-in on the percussion channel, then once per sub-beat the strummed
// chord (channel 0), the drums (channel 9), the bass line (channel 2) and the held chord
// (channel 1) as the beat clock's groove says, then Tick() on the clock. When the clock's
// sequence ends, one more sub-beat of drums follows, the three channels are released, the end
// is posted, and after 100 ms every note is switched off.
//
// The clock's lock is held only to copy what a sub-beat plays (SubBeatPlan) and to tick; the
// strum's waits and every send happen without it, so a window that holds the lock delays
// nothing but that copy. The notes each channel sounds are tracked, so a release switches off
// only those. Nothing here allocates. Only Terminate(), TerminateAndReset() and Terminated() may
// be called from other threads while Run() runs.

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <mutex>

#include "base/platform.h"
#include "playback/bass_line.h"
#include "playback/beat_clock.h"
#include "playback/midi_sink.h"
#include "playback/playback_timing.h"
#include "playback/random_source.h"

namespace kelwise {

class TMidiThread {
  public:
    // How often a wait wakes up to notice tempo changes and the request to end.
    static constexpr std::int64_t kPollNs = 2 * kNsPerMs;
    // Pause between the end of a run and switching every note off.
    static constexpr std::int64_t kFinalPauseNs = 100 * kNsPerMs;

    struct Params {
        BeatClock& clock;
        MidiSink* midiOut;  // null: a silent run
        CommandSink* target;
        PlaybackTiming& timing;
        BassLineGenerator& bass;
        RandomSource& random;
        const std::atomic<int>& transposition;
        int countInBeats = 0;
    };

    explicit TMidiThread(const Params& params);

    // The whole run; returns when it has ended.
    void Run();
    void Terminate() { terminated_.store(true, std::memory_order_release); }
    // Asks the run to end and resets `output` in one step as far as the run's sends go: a note
    // the run was about to strike sounds before the reset or not at all.
    void TerminateAndReset(MidiSink& output);
    bool Terminated() const { return terminated_.load(std::memory_order_acquire); }

    // The clock reading the run started from, and the sub-beats dropped for being late.
    std::int64_t RunStart() const { return runStart_.load(std::memory_order_relaxed); }
    int DroppedSubBeats() const { return dropped_.load(std::memory_order_relaxed); }

    // The Note On error as the message box number: 3 invalid handle, 2 device not ready,
    // 1 bad open mode, otherwise the code itself.
    static int ErrorBoxNumber(int result);

  private:
    // A program or pan change taken from the clock, and whether it must go back to the clock
    // (a failed send that is retried, or one skipped because the run was asked to end).
    struct PendingChange {
        bool taken = false;
        int value = 0;
        bool giveBack = false;
    };
    struct ChannelSettings {
        PendingChange program;
        PendingChange pan;
    };
    struct DrumHit {
        int track = 0;
        bool soundChanged = false;  // taken from the clock: the old note is switched off
        bool giveBack = false;
        bool strike = false;
        int note = 0;
        int velocity = 0;
    };
    // What one sub-beat plays, copied under the clock's lock.
    struct SubBeatPlan {
        bool firstOfStep = false;
        CellFlags strum;
        CellFlags bass;
        CellFlags held;
        NoteString chord;  // the current chord
        int stepIndex = 0;
        NoteString stepNotes;           // the current step's chord, for the bass line
        std::array<int, 3> velocity{};  // strummed chord, held chord, bass
        std::array<ChannelSettings, 3> settings{};
        int drumCount = 0;
        std::array<DrumHit, BeatClock::kChannels> drums{};
    };

    void Recompute();
    void WaitForNext();
    bool CountIn();
    void PlaySubBeat();
    void TakePlan(SubBeatPlan& plan);
    void FinishSubBeat(const SubBeatPlan& plan);
    void PlayDrums(SubBeatPlan& plan);
    void SendChannelSettings(ChannelSettings& settings, int channel, int programBase, bool retry);
    void Strum(const NoteString& chord, bool up, int velocity);

    int Send(std::uint32_t word);
    bool StrikeNote(int note, int channel, int velocity);
    void ReleaseChannel(int channel, const NoteString& keep);
    void ReportNoteOnResult(int result);
    void Post(CommandCode code, int argument);

    BeatClock& clock_;
    MidiSink* midiOut_;
    CommandSink* target_;
    PlaybackTiming& timing_;
    BassLineGenerator& bass_;
    RandomSource& random_;
    const std::atomic<int>& transposition_;
    const int countInBeats_;

    std::atomic<bool> terminated_{false};
    // Held for each send, and by TerminateAndReset; never while waiting.
    std::mutex sendGuard_;
    std::atomic<std::int64_t> runStart_{0};
    std::atomic<int> dropped_{0};

    // Per run, touched by the running thread only.
    std::array<int, BeatClock::kChannels> lastDrumNote_{};
    // The notes that sound on each channel, as sent (transposed).
    std::array<std::bitset<128>, BeatClock::kChannels> sounding_{};
    std::int64_t now_ = 0;
    std::int64_t next_ = 0;
    std::int64_t stepTicks_ = 0;
    std::int64_t strumSpan_ = 0;
    std::int64_t lastDue_ = 0;  // when the last played sub-beat's sounds were due
    bool ending_ = false;
    bool stopping_ = false;
    bool errorPosted_ = false;
    int clicks_ = 0;
};

}  // namespace kelwise
