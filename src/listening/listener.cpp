#include "listening/listener.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "listening/strum_analyser.h"
#include "storage/error_log.h"

namespace kelwise {
namespace {

// Two seconds at the highest rate: the analysis may stall that long without losing samples.
constexpr std::size_t kRingSamples = 2 * 192000;
constexpr auto kPoll = std::chrono::milliseconds(10);
constexpr double kMeterSeconds = 0.05;
// Without a sample for this long the input counts as lost.
constexpr double kLostSeconds = 1.5;
constexpr int kLogInputLost = 22;

}  // namespace

float PeakDb(float peak) {
    return peak > 1e-6f ? 20.0f * std::log10(peak) : -120.0f;
}

Listener::Listener(AudioInput& input, ErrorLog& log, std::function<void()> wake)
    : input_(input), log_(log), wake_(std::move(wake)), ring_(kRingSamples) {}

Listener::~Listener() {
    Stop();
}

bool Listener::Start(const std::string& device, std::string& reason) {
    Stop();
    float drain[1024];
    while (ring_.Read(drain, std::size(drain)) > 0) {
    }
    if (!input_.Start(device, ring_, reason)) {
        log_.LogError(kLogInputLost, "Audio input: " + reason);
        return false;
    }
    const int rate = input_.SampleRate();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        latest_ = Hearing{};
        latest_.listening = true;
        latest_.sampleRate = rate;
    }
    stop_ = false;
    thread_ = std::thread([this, rate] { Run(rate); });
    return true;
}

void Listener::Stop() {
    if (thread_.joinable()) {
        stop_ = true;
        thread_.join();
    }
    input_.Stop();
    const std::lock_guard<std::mutex> lock(mutex_);
    latest_.listening = false;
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

void Listener::Run(int sampleRate) {
    StrumAnalyser strums(sampleRate);
    PitchTracker pitch(sampleRate);
    std::vector<float> block(static_cast<std::size_t>(sampleRate) / 50 + 1024);
    std::vector<StrumEvent> events(4);
    const auto meterSamples = static_cast<std::size_t>(kMeterSeconds * sampleRate);
    std::uint64_t seenVersion = ~std::uint64_t{0};
    std::uint64_t lastArrival = 0;  // `total` when samples last arrived, in polls
    std::uint64_t polls = 0;
    bool lostLogged = false;
    float meterPeak = 0.0f;
    std::size_t meterFill = 0;
    Hearing hearing = Latest();
    while (!stop_) {
        std::this_thread::sleep_for(kPoll);
        ++polls;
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
            lastArrival = polls;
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
        const bool lost =
            !input_.Running() || static_cast<double>(polls - lastArrival) * 0.01 > kLostSeconds;
        if (lost != hearing.inputLost) {
            hearing.inputLost = lost;
            if (lost) {
                hearing.peakDb = -120.0f;
                hearing.pitch = PitchReading{};
            }
            changed = true;
        }
        if (lost && !lostLogged) {
            lostLogged = true;
            log_.LogError(kLogInputLost, "Audio input: the device stopped delivering sound");
        }
        hearing.droppedSamples = ring_.Dropped();
        if (changed) {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                const bool listening = latest_.listening;
                latest_ = hearing;
                latest_.listening = listening;
            }
            if (wake_) {
                wake_();
            }
        }
    }
}

}  // namespace kelwise
