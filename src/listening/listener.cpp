/*
 * Runs the listening loop on its own thread. Run opens the input, and Analyse drains the sample
 * ring every poll, feeding the level meter, the pitch tracker and the strum analyser. It publishes
 * the result into latest_ and heardStrums_ under mutex_. SetState replaces the published state and
 * wakes both Start's wait and the watcher. A failed open or a lost stream goes back to Run, which
 * pauses for the retry interval and tries again until Stop sets stop_.
 */
#include "listening/listener.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "listening/strum_analyser.h"
#include "storage/error_log.h"

namespace kelwise {
namespace {

// Two seconds at the highest rate: the analysis may stall that long without losing samples.
constexpr std::size_t kRingSamples = 2 * 192000;
// The poll period between ring reads; the level meter reports once per kMeterSeconds of samples.
constexpr auto kPoll = std::chrono::milliseconds(10);
constexpr double kMeterSeconds = 0.05;
// Without a sample for this long the input counts as lost. The stream stays open meanwhile:
// a sound server that stalls under load delivers again, and the stream's clock (the strum
// times) goes on where it was. Only a stream that stopped, or stays silent for kReopenAfter,
// is opened again.
constexpr auto kLostAfter = std::chrono::milliseconds(1500);
// A stream's first samples may take longer: a sound server can hold them until a device wakes
// or its latency settles (a virtual sink renders blocks of up to two seconds at first).
constexpr auto kFirstSamplesWithin = std::chrono::milliseconds(4000);
constexpr auto kReopenAfter = std::chrono::seconds(10);
constexpr std::string_view kStoppedDelivering = "the device stopped delivering sound";
constexpr int kLogAudioInput = 502;

}  // namespace

// The threshold keeps log10 away from zero. A peak of 0.5 gives about -6.02 dBFS, and 1.0 gives 0.
float PeakDb(float peak) {
    return peak > 1e-6f ? 20.0f * std::log10(peak) : -120.0f;
}

Listener::Listener(AudioInput& input, ErrorLog& log, std::chrono::milliseconds retryInterval)
    : input_(input), log_(log), retryInterval_(retryInterval), ring_(kRingSamples) {}

Listener::~Listener() {
    Stop();
}

// Stopping first keeps at most one analysis thread. The state goes to Opening before the thread
// starts, so Start cannot mistake an earlier Listening for this run's outcome.
void Listener::Begin(const std::string& device) {
    Stop();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        heardStrums_.clear();
    }
    SetState(InputState::Opening, {});
    stop_ = false;
    thread_ = std::thread([this, device] { Run(device); });
}

bool Listener::Start(const std::string& device, std::string& reason) {
    Begin(device);
    std::unique_lock<std::mutex> lock(mutex_);
    // Run's first SetState, Listening or Failed, notifies changed_ and ends this wait.
    changed_.wait(lock, [this] { return latest_.state != InputState::Opening; });
    if (latest_.state == InputState::Listening) {
        return true;
    }
    reason = latest_.problem;
    // The lock must be released before Stop, because Stop joins the thread and SetState takes
    // mutex_ again.
    lock.unlock();
    Stop();
    return false;
}

void Listener::Stop() {
    if (thread_.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    SetState(InputState::Off, {});
}

void Listener::SetExpected(const std::optional<ExpectedChord>& chord) {
    const std::lock_guard<std::mutex> lock(mutex_);
    expected_ = chord;
    ++expectedVersion_;
}

void Listener::SetChooser(std::shared_ptr<const ExpectedChordChooser> chooser) {
    const std::lock_guard<std::mutex> lock(mutex_);
    chooser_ = std::move(chooser);
    ++expectedVersion_;
}

Hearing Listener::Latest() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return latest_;
}

std::vector<TimedStrum> Listener::TakeStrums() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(heardStrums_, {});
}

void Listener::SetState(InputState state, const std::string& problem) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Every other field is reset: the peak, the pitch and the last verdict of a stream that
        // went away are not shown as current.
        const std::uint64_t strums = latest_.strums;
        latest_ = Hearing{};
        latest_.state = state;
        latest_.problem = problem;
        if (state == InputState::Listening) {
            latest_.device = input_.DeviceName();
            latest_.sampleRate = input_.SampleRate();
        }
        // Strums count from Begin, across a device lost and opened again.
        if (state != InputState::Opening && state != InputState::Off) {
            latest_.strums = strums;
        }
    }
    changed_.notify_all();
    wake_.Notify();
}

void Listener::Publish(const Hearing& hearing, std::span<const TimedStrum> strums) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (const TimedStrum& strum : strums) {
            // With 64 strums already kept, the oldest is dropped for each new one.
            if (heardStrums_.size() >= kKeptStrums) {
                heardStrums_.erase(heardStrums_.begin());
            }
            heardStrums_.push_back(strum);
        }
        // The state and the texts belong to SetState; they are not copied on every update.
        latest_.peakDb = hearing.peakDb;
        latest_.clipping = hearing.clipping;
        latest_.pitch = hearing.pitch;
        latest_.strums = hearing.strums;
        latest_.lastStrumSeconds = hearing.lastStrumSeconds;
        latest_.lastJudged = hearing.lastJudged;
        latest_.lastVerdict = hearing.lastVerdict;
        latest_.droppedSamples = hearing.droppedSamples;
        latest_.firstSampleNs = hearing.firstSampleNs;
    }
    wake_.Notify();
}

bool Listener::Pause(std::chrono::milliseconds time) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait returns true when stop_ was seen, which this function reports as false.
    return !changed_.wait_for(lock, time, [this] { return stop_.load(); });
}

void Listener::LogProblem(const std::string& problem) {
    // One line per distinct problem: a missing device is tried again every few seconds.
    if (problem != loggedProblem_) {
        loggedProblem_ = problem;
        log_.LogError(kLogAudioInput, "Audio input: " + problem);
    }
}

void Listener::Run(const std::string& device) {
    while (!stop_) {
        // Samples left in the ring from a previous stream are discarded before a new one starts.
        float drain[1024];
        while (ring_.Read(drain, std::size(drain)) > 0) {
        }
        std::string reason;
        if (!input_.Start(device, ring_, reason)) {
            LogProblem(reason);
            SetState(InputState::Failed, reason);
        } else {
            SetState(InputState::Listening, {});
            const bool stopped = Analyse(input_.SampleRate());
            input_.Stop();
            // Analyse returns true only when Stop was asked; otherwise the stream stopped
            // delivering and is retried after a pause.
            if (stopped) {
                break;
            }
            LogProblem(std::string(kStoppedDelivering));
            SetState(InputState::Lost, std::string(kStoppedDelivering));
        }
        if (!Pause(retryInterval_)) {
            break;
        }
    }
    input_.Stop();
}

bool Listener::Analyse(int sampleRate) {
    if (sampleRate <= 0) {
        return stop_;
    }
    StrumAnalyser strums(sampleRate);
    PitchTracker pitch(sampleRate);
    // A fiftieth of a second plus 1024 floats per read: 1984 at 48000 Hz.
    std::vector<float> block(static_cast<std::size_t>(sampleRate) / 50 + 1024);
    std::vector<StrumEvent> events(4);
    const auto meterSamples = static_cast<std::size_t>(kMeterSeconds * sampleRate);
    // No real version equals all ones, so the first poll always loads the expected chord and the
    // chooser.
    std::uint64_t seenVersion = ~std::uint64_t{0};
    std::shared_ptr<const ExpectedChordChooser> chooser;
    auto lastArrival = std::chrono::steady_clock::now();
    bool delivered = false;
    bool stalled = false;
    float meterPeak = 0.0f;
    std::size_t meterFill = 0;
    Hearing hearing;
    // Strum counts carry on from what is already published, across a reopened device.
    hearing.strums = Latest().strums;
    std::vector<TimedStrum> heard;
    heard.reserve(kKeptStrums);
    // Where the input does not say when its stream began, the earliest start its samples allow:
    // each block arrives some time after its last sample was captured, never before.
    std::int64_t estimatedStartNs = 0;
    std::int64_t samplesRead = 0;
    while (!stop_) {
        std::this_thread::sleep_for(kPoll);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (seenVersion != expectedVersion_) {
                seenVersion = expectedVersion_;
                strums.SetExpected(expected_ ? &*expected_ : nullptr);
                // The local shared_ptr keeps the chooser alive while the analyser holds only its
                // raw pointer, even if SetChooser replaces it meanwhile.
                chooser = chooser_;
                strums.SetChooser(chooser.get());
            }
        }
        bool changed = false;
        std::size_t got;
        while ((got = ring_.Read(block.data(), block.size())) > 0) {
            const std::span<const float> samples(block.data(), got);
            lastArrival = std::chrono::steady_clock::now();
            samplesRead += static_cast<std::int64_t>(got);
            // Arrival time minus the duration of all samples read so far. At 48000 Hz, 96000
            // samples arriving at time T bound the start to no later than T minus 2 s. Keeping the
            // minimum across blocks follows the block that arrived with the least delay.
            const std::int64_t startBound =
                std::chrono::duration_cast<std::chrono::nanoseconds>(lastArrival.time_since_epoch())
                    .count() -
                samplesRead * 1'000'000'000 / sampleRate;
            estimatedStartNs =
                estimatedStartNs == 0 ? startBound : std::min(estimatedStartNs, startBound);
            const std::int64_t reported = input_.FirstSampleNs();
            hearing.firstSampleNs = reported != 0 ? reported : estimatedStartNs;
            delivered = true;
            if (stalled) {
                stalled = false;
                SetState(InputState::Listening, {});
                changed = true;  // SetState cleared what Publish restores
            }
            for (float x : samples) {
                // Non-finite samples count as silence for the meter.
                const float magnitude = std::isfinite(x) ? std::abs(x) : 0.0f;
                meterPeak = std::max(meterPeak, magnitude);
                // At 48000 Hz the meter reports every 2400 samples.
                if (++meterFill >= meterSamples) {
                    hearing.peakDb = PeakDb(meterPeak);
                    hearing.clipping = meterPeak >= 0.999f;
                    meterPeak = 0.0f;
                    meterFill = 0;
                    changed = true;
                }
            }
            if (pitch.Process(samples)) {
                hearing.pitch = pitch.Reading();
                changed = true;
            }
            const std::size_t found = strums.Feed(samples, events);
            for (std::size_t i = 0; i < found; ++i) {
                ++hearing.strums;
                // onset is a sample index from the stream's first sample, so 24000 at 48000 Hz is
                // 0.5 s.
                hearing.lastStrumSeconds = static_cast<double>(events[i].onset) / sampleRate;
                hearing.lastJudged = events[i].judged;
                hearing.lastVerdict = events[i].verdict;
                heard.push_back(
                    {hearing.firstSampleNs + events[i].onset * 1'000'000'000 / sampleRate,
                     events[i].judged, events[i].verdict, events[i].levels});
                changed = true;
            }
        }
        const auto silentFor = std::chrono::steady_clock::now() - lastArrival;
        // A stream that stopped, or stayed silent past kReopenAfter, goes back to Run, which
        // closes it and opens it again.
        if (!input_.Running() || silentFor > kReopenAfter) {
            return false;
        }
        // Before the first sample the wait is 4 s, after it 1.5 s. Lost is only reported here; the
        // stream stays open so that late samples can resume it.
        if (!stalled && silentFor > (delivered ? kLostAfter : kFirstSamplesWithin)) {
            stalled = true;
            LogProblem(std::string(kStoppedDelivering));
            SetState(InputState::Lost, std::string(kStoppedDelivering));
        }
        hearing.droppedSamples = ring_.Dropped();
        if (changed) {
            // Publishing only on change keeps lock traffic down. Clearing heard afterwards hands
            // each strum over once.
            Publish(hearing, heard);
            heard.clear();
        }
    }
    return true;
}

}  // namespace kelwise
