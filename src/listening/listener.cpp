#include "listening/listener.h"

#include <algorithm>
#include <cmath>

#include "listening/strum_analyser.h"
#include "storage/error_log.h"

namespace kelwise {
namespace {

// Two seconds at the highest rate: the analysis may stall that long without losing samples.
constexpr std::size_t kRingSamples = 2 * 192000;
constexpr auto kPoll = std::chrono::milliseconds(10);
constexpr double kMeterSeconds = 0.05;
// Without a sample for this long the input counts as lost.
constexpr auto kLostAfter = std::chrono::milliseconds(1500);
// A stream's first samples may take longer: a sound server can hold them until a device wakes
// or its latency settles (a virtual sink renders blocks of up to two seconds at first).
constexpr auto kFirstSamplesWithin = std::chrono::milliseconds(4000);
constexpr int kLogAudioInput = 502;

}  // namespace

float PeakDb(float peak) {
    return peak > 1e-6f ? 20.0f * std::log10(peak) : -120.0f;
}

Listener::Listener(AudioInput& input, ErrorLog& log, std::chrono::milliseconds retryInterval)
    : input_(input), log_(log), retryInterval_(retryInterval), ring_(kRingSamples) {}

Listener::~Listener() {
    Stop();
}

void Listener::Begin(const std::string& device) {
    Stop();
    SetState(InputState::Opening, {});
    stop_ = false;
    thread_ = std::thread([this, device] { Run(device); });
}

bool Listener::Start(const std::string& device, std::string& reason) {
    Begin(device);
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return latest_.state != InputState::Opening; });
    if (latest_.state == InputState::Listening) {
        return true;
    }
    reason = latest_.problem;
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

Hearing Listener::Latest() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return latest_;
}

void Listener::SetState(InputState state, const std::string& problem) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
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

void Listener::Publish(const Hearing& hearing) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The state and the texts belong to SetState; they are not copied on every update.
        latest_.peakDb = hearing.peakDb;
        latest_.clipping = hearing.clipping;
        latest_.pitch = hearing.pitch;
        latest_.strums = hearing.strums;
        latest_.lastStrumSeconds = hearing.lastStrumSeconds;
        latest_.lastJudged = hearing.lastJudged;
        latest_.lastVerdict = hearing.lastVerdict;
        latest_.droppedSamples = hearing.droppedSamples;
    }
    wake_.Notify();
}

bool Listener::Pause(std::chrono::milliseconds time) {
    std::unique_lock<std::mutex> lock(mutex_);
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
            if (stopped) {
                break;
            }
            const std::string lost = "the device stopped delivering sound";
            LogProblem(lost);
            SetState(InputState::Lost, lost);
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
    std::vector<float> block(static_cast<std::size_t>(sampleRate) / 50 + 1024);
    std::vector<StrumEvent> events(4);
    const auto meterSamples = static_cast<std::size_t>(kMeterSeconds * sampleRate);
    std::uint64_t seenVersion = ~std::uint64_t{0};
    auto lastArrival = std::chrono::steady_clock::now();
    bool delivered = false;
    float meterPeak = 0.0f;
    std::size_t meterFill = 0;
    Hearing hearing;
    hearing.strums = Latest().strums;
    while (!stop_) {
        std::this_thread::sleep_for(kPoll);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (seenVersion != expectedVersion_) {
                seenVersion = expectedVersion_;
                strums.SetExpected(expected_ ? &*expected_ : nullptr);
            }
        }
        bool changed = false;
        std::size_t got;
        while ((got = ring_.Read(block.data(), block.size())) > 0) {
            const std::span<const float> samples(block.data(), got);
            lastArrival = std::chrono::steady_clock::now();
            delivered = true;
            for (float x : samples) {
                const float magnitude = std::isfinite(x) ? std::abs(x) : 0.0f;
                meterPeak = std::max(meterPeak, magnitude);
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
                hearing.lastStrumSeconds = static_cast<double>(events[i].onset) / sampleRate;
                hearing.lastJudged = events[i].judged;
                hearing.lastVerdict = events[i].verdict;
                changed = true;
            }
        }
        const auto patience = delivered ? kLostAfter : kFirstSamplesWithin;
        if (!input_.Running() || std::chrono::steady_clock::now() - lastArrival > patience) {
            return false;
        }
        hearing.droppedSamples = ring_.Dropped();
        if (changed) {
            Publish(hearing);
        }
    }
    return true;
}

}  // namespace kelwise
