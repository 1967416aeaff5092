#pragma once
// Listening: the audio input, the ring from its callback, and the analysis thread that turns
// samples into what the program shows: the input level, the tuner's pitch, and the strums with
// their verdicts against the expected chord.
//
// Threads: the audio callback only writes the ring. The analysis thread reads it every 10 ms,
// analyses, publishes a Hearing under a short lock and calls `wake` (from that thread: it must
// not block; the window's wake writes one byte to a pipe). Start, Stop, SetExpected and Latest
// belong to the owner's thread. Nothing here waits on the window or on playback.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "listening/audio_input.h"
#include "listening/chord_verdict.h"
#include "listening/pitch_tracker.h"
#include "listening/sample_ring.h"

namespace kelwise {

class ErrorLog;

struct Hearing {
    bool listening = false;  // an input is open
    bool inputLost = false;  // it stopped delivering (unplugged, server gone)
    int sampleRate = 0;
    float peakDb = -120.0f;  // the input's peak over the last ~50 ms, dBFS
    bool clipping = false;   // a sample at full scale in that time
    PitchReading pitch;
    std::uint64_t strums = 0;       // strums found since Start
    double lastStrumSeconds = 0.0;  // when the last one started, from Start
    bool lastJudged = false;
    ChordVerdict lastVerdict;
    std::uint64_t droppedSamples = 0;  // the analysis fell behind the input
};

// dBFS of a peak sample value; -120 for silence.
float PeakDb(float peak);

class Listener {
  public:
    Listener(AudioInput& input, ErrorLog& log, std::function<void()> wake);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Opens `device` (see AudioInput::Start) and starts the analysis thread. False, with the
    // reason (also logged), when no input opens; then nothing runs.
    bool Start(const std::string& device, std::string& reason);
    void Stop();
    bool Active() const { return thread_.joinable(); }

    // The chord later strums are judged against; none: strums are only counted.
    void SetExpected(const std::optional<ExpectedChord>& chord);

    Hearing Latest() const;

  private:
    void Run(int sampleRate);

    AudioInput& input_;
    ErrorLog& log_;
    std::function<void()> wake_;
    SampleRing ring_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;  // guards latest_ and expected_
    Hearing latest_;
    std::optional<ExpectedChord> expected_;
    std::uint64_t expectedVersion_ = 0;
};

}  // namespace kelwise
