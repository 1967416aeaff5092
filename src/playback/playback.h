#pragma once
// Starting and stopping the playback thread (UI thread only).
//
// StartPlayback runs TMidiThread on a thread of its own at real-time priority when the system
// grants it (and at normal priority when it does not). StopPlayback asks the thread to end and
// silences the output without waiting for it; the finished thread is joined at the next start
// or when this object is destroyed, so no thread outlives the objects it uses.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "base/platform.h"
#include "playback/bass_line.h"
#include "playback/beat_clock.h"
#include "playback/midi_sink.h"
#include "playback/midi_thread.h"
#include "playback/playback_timing.h"
#include "playback/random_source.h"

namespace kelwise {

class Playback {
  public:
    struct RunStats {
        std::int64_t startNs = 0;  // the run's first clock reading (RealTimeTiming)
        std::int64_t endNs = 0;
        std::int64_t cpuNs = 0;  // processor time of the playback thread
        int droppedSubBeats = 0;
        bool realTimePriority = false;
    };

    // `target` receives the thread's commands (count-in clicks, end of run, send errors).
    // `timing` is the clock the thread plays by; null: the monotonic clock (tests pass one that
    // follows their virtual time).
    Playback(BeatClock& clock, CommandSink* target, RandomSource& random,
             PlaybackTiming* timing = nullptr);
    ~Playback();
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // Starts a run on `midiOut` (null plays silently) unless one is registered. False when no
    // thread could be started.
    bool StartPlayback(MidiSink* midiOut, int countInBeats);
    // Asks the running thread to end and resets its output; does not wait.
    void StopPlayback();
    // True from StartPlayback to StopPlayback, also after a run has ended by itself.
    bool PlaybackThread() const { return running_ != nullptr; }

    // The clock reading the running run started from (its timing's NowNs); 0 before the
    // thread has begun or without a run. Any thread may ask.
    std::int64_t RunStartNs() const;
    // A thread this object started has not yet returned, whether or not it was asked to end.
    bool ThreadAlive() const;
    // Waits until the last thread has ended and returns what it measured.
    RunStats WaitForRunEnd();
    // Ask for real-time priority (default on).
    void SetRealTimePriority(bool on) { realTimePriority_ = on; }

    // Semitones added to melodic notes (the tuning slider, -5..+5); read by the thread.
    std::atomic<int> Transposition{0};
    // When the user last changed the groove, its slot or its tempo: the monotonic tick in
    // milliseconds (Clock::TickMs); 0 none.
    std::int64_t GrooveChangeTime = 0;

  private:
    struct Run;
    void JoinFinished();

    BeatClock& clock_;
    CommandSink* target_;
    BassLineGenerator bass_;
    RandomSource& random_;
    RealTimeTiming realTiming_;
    PlaybackTiming& timing_;
    bool realTimePriority_ = true;
    std::unique_ptr<Run> running_;   // registered run
    std::unique_ptr<Run> finished_;  // asked to end, not yet joined
};

}  // namespace kelwise
