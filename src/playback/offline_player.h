#pragma once
// Playback without waiting: the playback thread's logic on a virtual clock, recording every
// message with its time. The tests check message streams with it, and a drill is exported to
// a MIDI or audio file from its messages.

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/platform.h"
#include "playback/bass_line.h"
#include "playback/beat_clock.h"
#include "playback/midi_thread.h"
#include "playback/playback_timing.h"
#include "playback/random_source.h"
#include "playback/recording_output.h"

namespace kelwise {

class OfflinePlayer {
  public:
    // Commands go to `target` (may be null) as the real thread would post them.
    OfflinePlayer(BeatClock& clock, CommandSink* target, RandomSource& random);

    // Runs `action` when the virtual clock passes `time`, between two of the playback logic's
    // waits, as a change from the UI would land between two polls.
    void At(std::int64_t time, std::function<void()> action) {
        timing_.At(time, std::move(action));
    }
    // At `time` the playback thread is held up for `duration`.
    void Stall(std::int64_t time, std::int64_t duration) { timing_.Stall(time, duration); }
    // The thread is asked to end at `time`, as StopPlayback would.
    void StopAt(std::int64_t time);
    // Failing sends from `time` on, returning `result`.
    void FailSendsFrom(std::int64_t time, int result);
    void SetTransposition(int semitones) { transposition_.store(semitones); }

    // Plays one run to its end (a free-running clock needs StopAt) and returns what was sent,
    // timed in nanoseconds of the virtual clock, which starts at 0. One run per player.
    std::vector<TimedMessage> Play(int countInBeats);
    int DroppedSubBeats() const { return dropped_; }

  private:
    BeatClock& clock_;
    CommandSink* target_;
    RandomSource& random_;
    BassLineGenerator bass_;
    VirtualTiming timing_;
    RecordingOutput output_;
    std::atomic<int> transposition_{0};
    TMidiThread* current_ = nullptr;
    int dropped_ = 0;
};

}  // namespace kelwise
