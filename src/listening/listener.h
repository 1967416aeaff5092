#pragma once
// Listening: the audio input, the ring from its callback, and the analysis thread that turns
// samples into what the program shows: the input level, the tuner's pitch, and the strums with
// their verdicts against the expected chord.
//
// Threads: the audio callback only writes the ring. The analysis thread opens the input (so that
// a slow sound server never holds up the window), reads the ring every 10 ms, analyses,
// publishes a Hearing under a short lock and notifies Wake(): one write, no allocation. A device
// that cannot be opened, or that stops delivering, is tried again every few seconds on that
// thread. Begin, Start, Stop and SetExpected belong to the owner's thread; Latest, Wake and
// DeviceNames may be called from any. Nothing here waits on the window or on playback.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "base/wake_signal.h"
#include "listening/audio_input.h"
#include "listening/chord_verdict.h"
#include "listening/pitch_tracker.h"
#include "listening/sample_ring.h"
#include "listening/strum_analyser.h"

namespace kelwise {

class ErrorLog;

enum class InputState {
    Off,        // not listening
    Opening,    // the device is being opened
    Listening,  // samples arrive
    Failed,     // the device could not be opened (see Hearing::problem); tried again
    Lost,       // it stopped delivering (unplugged, server gone); tried again
};

struct Hearing {
    InputState state = InputState::Off;
    std::string device;   // the device opened, while listening
    std::string problem;  // why there is no input, when Failed or Lost
    int sampleRate = 0;
    float peakDb = -120.0f;  // the input's peak over the last ~50 ms, dBFS
    bool clipping = false;   // a sample at full scale in that time
    PitchReading pitch;
    std::uint64_t strums = 0;       // strums found since Begin
    double lastStrumSeconds = 0.0;  // when the last one started, from the device's opening
    bool lastJudged = false;
    ChordVerdict lastVerdict;
    std::uint64_t droppedSamples = 0;  // the analysis fell behind the input
    // When the open stream's first sample was captured, on the monotonic clock (ns): as the
    // input reports it, else the earliest its samples allow. 0 until known.
    std::int64_t firstSampleNs = 0;
};

// One strum as the drills need it: when it began and what was heard.
struct TimedStrum {
    // The onset on the monotonic clock (ns, as AudioInput::FirstSampleNs counts).
    std::int64_t onsetNs = 0;
    bool judged = false;
    ChordVerdict verdict;
    NoteLevels levels;  // for judging it again against the chord of the step it belongs to
};

// dBFS of a peak sample value; -120 for silence.
float PeakDb(float peak);

class Listener {
  public:
    // How long the analysis thread waits before it tries a failed or lost device again.
    static constexpr auto kRetryInterval = std::chrono::seconds(3);

    Listener(AudioInput& input, ErrorLog& log,
             std::chrono::milliseconds retryInterval = kRetryInterval);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // The capture devices offered now (see AudioInput::DeviceNames).
    std::vector<std::string> DeviceNames() { return input_.DeviceNames(); }

    // Listens to `device` (empty: the default input) from now on and returns at once; the
    // analysis thread opens it. A failure is logged once per distinct reason.
    void Begin(const std::string& device);
    // Begin, then waits for the first outcome: false, with the reason, when the device did not
    // open (then nothing runs). For the command line.
    bool Start(const std::string& device, std::string& reason);
    void Stop();
    bool Active() const { return thread_.joinable(); }

    // The chord later strums are judged against; none: strums are only counted.
    void SetExpected(const std::optional<ExpectedChord>& chord);
    // Strums are judged against the chord `chooser` names for their onset (a sample index
    // from the stream's first sample); null: against SetExpected's. The analysis thread keeps
    // its own reference while it uses one.
    void SetChooser(std::shared_ptr<const ExpectedChordChooser> chooser);

    Hearing Latest() const;
    // The strums found since the last call, oldest first; at most kKeptStrums (the oldest go).
    std::vector<TimedStrum> TakeStrums();
    static constexpr std::size_t kKeptStrums = 64;
    // Readable after every new Hearing; the watcher clears it before it reads Latest().
    const WakeSignal& Wake() const { return wake_; }

  private:
    void Run(const std::string& device);
    // Analyses until Stop or until the input stops delivering; false when it did.
    bool Analyse(int sampleRate);
    void Publish(const Hearing& hearing, std::span<const TimedStrum> strums);
    void SetState(InputState state, const std::string& problem);
    // Waits for `time` or until Stop; false on Stop.
    bool Pause(std::chrono::milliseconds time);
    void LogProblem(const std::string& problem);

    AudioInput& input_;
    ErrorLog& log_;
    const std::chrono::milliseconds retryInterval_;
    WakeSignal wake_;
    SampleRing ring_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;  // guards everything below
    std::condition_variable changed_;
    Hearing latest_;
    std::vector<TimedStrum> heardStrums_;
    std::optional<ExpectedChord> expected_;
    std::shared_ptr<const ExpectedChordChooser> chooser_;
    std::uint64_t expectedVersion_ = 0;
    std::string loggedProblem_;
};

}  // namespace kelwise
