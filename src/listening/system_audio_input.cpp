// RtAudio behind AudioInput. RtAudio reports failures by throwing; nothing of it escapes here.

#include <RtAudio.h>
#include <alsa/asoundlib.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "listening/audio_input.h"
#include "listening/sample_ring.h"

namespace kelwise {
namespace {

// Used when the device lists it or lists no rates at all; otherwise ChooseRate falls back.
constexpr unsigned kPreferredRate = 48000;
// Frames per callback asked for; openStream takes this by pointer and may change it.
constexpr unsigned kBufferFrames = 256;

struct Api {
    RtAudio::Api api;
    const char* label;
};
// PulseAudio first: it is what desktops run (PipeWire serves it too), and it shares the
// microphone with other programs; ALSA's devices for systems without it.
constexpr Api kApis[] = {{RtAudio::LINUX_PULSE, "PulseAudio"}, {RtAudio::LINUX_ALSA, "ALSA"}};

// One input device: its back end, its id within that back end, its probed details and the name
// Start matches against, prefixed with the back end's label.
struct Found {
    RtAudio::Api api = RtAudio::UNSPECIFIED;
    unsigned id = 0;
    RtAudio::DeviceInfo info;
    std::string name;
};

// ALSA prints its own complaints (no sound card, say) on the terminal; a missing input is
// reported once through the error log instead.
extern "C" void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Returns null instead of letting RtAudio's construction exception out.
std::unique_ptr<RtAudio> Open(RtAudio::Api api) {
    // The handler is set before every open, so ALSA's messages are silenced whichever back end
    // comes first.
    snd_lib_error_set_handler(&SilentAlsaError);
    try {
        auto audio = std::make_unique<RtAudio>(api);
        audio->showWarnings(false);
        return audio;
    } catch (...) {
        return nullptr;
    }
}

// Creates a fresh RtAudio for each back end and keeps the probed devices with input channels,
// PulseAudio's first. Each instance is freed after its listing, so every caller gets a new
// listing.
std::vector<Found> InputDevices() {
    std::vector<Found> found;
    for (const Api& api : kApis) {
        std::unique_ptr<RtAudio> audio = Open(api.api);
        if (!audio) {
            continue;
        }
        try {
            const unsigned count = audio->getDeviceCount();
            for (unsigned id = 0; id < count; ++id) {
                RtAudio::DeviceInfo info = audio->getDeviceInfo(id);
                if (info.probed && info.inputChannels > 0) {
                    found.push_back({api.api, id, info, std::string(api.label) + ": " + info.name});
                }
            }
        } catch (...) {
            // A back end that fails to list its devices offers none.
        }
    }
    return found;
}

// For example, rates {44100, 96000} with a preferred 44100 give 44100; with no preferred rate they
// give 96000, the last listed.
unsigned ChooseRate(const RtAudio::DeviceInfo& info) {
    const auto& rates = info.sampleRates;
    if (rates.empty() || std::find(rates.begin(), rates.end(), kPreferredRate) != rates.end()) {
        return kPreferredRate;
    }
    if (info.preferredSampleRate != 0) {
        return info.preferredSampleRate;
    }
    return rates.back();
}

class SystemAudioInput final : public AudioInput {
  public:
    // Stopping here closes the stream before audio_ is destroyed, so the callback cannot run on a
    // freed object.
    ~SystemAudioInput() override { Stop(); }

    std::vector<std::string> DeviceNames() override {
        std::vector<std::string> names;
        for (const Found& device : InputDevices()) {
            names.push_back(device.name);
        }
        return names;
    }

    bool Start(const std::string& device, SampleRing& ring, std::string& reason) override {
        // Any running stream is closed first, so a second Start replaces it.
        Stop();
        const std::vector<Found> devices = InputDevices();
        if (devices.empty()) {
            reason = kNoAudioInputReason;
            return false;
        }
        // The named device, else the first default input, else the first.
        auto chosen = std::find_if(devices.begin(), devices.end(),
                                   [&](const Found& d) { return d.name == device; });
        if (chosen == devices.end()) {
            chosen = std::find_if(devices.begin(), devices.end(),
                                  [](const Found& d) { return d.info.isDefaultInput; });
        }
        if (chosen == devices.end()) {
            chosen = devices.begin();
        }
        // A new RtAudio for the chosen back end. The id comes from the listing instance of that
        // same back end, which is gone by now.
        audio_ = Open(chosen->api);
        if (!audio_) {
            reason = "the audio system could not be opened";
            return false;
        }
        ring_ = &ring;
        // Cleared so the callback stamps the first buffer of this stream.
        firstSampleNs_ = 0;
        // Mono where the device offers it; else all its channels, mixed down in the callback.
        for (unsigned channels : {1u, std::min(chosen->info.inputChannels, 8u)}) {
            // With the attempts being mono and then up to eight channels, a one-channel device is
            // simply tried twice.
            RtAudio::StreamParameters input;
            input.deviceId = chosen->id;
            input.nChannels = channels;
            unsigned frames = kBufferFrames;
            const unsigned rate = ChooseRate(chosen->info);
            // Set before the stream opens, because the callback reads it to mix down.
            channels_ = static_cast<int>(channels);
            try {
                RtAudio::StreamOptions options;
                options.streamName = "Kelwise";
                // Set before opening so the callback's timestamp has a rate to divide by. After
                // the start it is replaced by the rate the stream actually runs at.
                rate_ = static_cast<int>(rate);
                audio_->openStream(nullptr, &input, RTAUDIO_FLOAT32, rate, &frames, &Callback, this,
                                   &options);
                audio_->startStream();
                rate_ = static_cast<int>(audio_->getStreamSampleRate());
                name_ = chosen->name;
                return true;
            } catch (const std::exception& error) {
                reason = error.what();
            } catch (...) {
                reason = "the input device could not be opened";
            }
            // Closes a half-opened stream before the next attempt; `reason` keeps the latest
            // failure.
            CloseQuietly();
        }
        // Both attempts failed.
        audio_.reset();
        return false;
    }

    void Stop() override {
        if (audio_) {
            CloseQuietly();
            audio_.reset();
        }
        // A rate of 0 tells the callback to skip its timestamp and tells callers no stream is
        // running.
        rate_ = 0;
        name_.clear();
    }

    int SampleRate() const override { return rate_; }
    std::string DeviceName() const override { return name_; }
    std::int64_t FirstSampleNs() const override {
        return firstSampleNs_.load(std::memory_order_relaxed);
    }
    bool Running() const override {
        try {
            // A throwing query counts as not running.
            return audio_ && audio_->isStreamRunning();
        } catch (...) {
            return false;
        }
    }

  private:
    // The audio thread: mix down and hand over. Nothing else.
    static int Callback(void*, void* input, unsigned frames, double, RtAudioStreamStatus,
                        void* self) {
        auto* me = static_cast<SystemAudioInput*>(self);
        // Only the first buffer is stamped; after that the value stays nonzero. For 256 frames at
        // 48000 Hz it lies 5,333,333 ns before now.
        if (me->firstSampleNs_.load(std::memory_order_relaxed) == 0 && me->rate_ > 0) {
            // The buffer ends now; its first frame was captured its length ago. A clock read
            // and an atomic store: nothing that waits.
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const std::int64_t nowNs = std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
            me->firstSampleNs_.store(
                nowNs - std::int64_t{frames} * 1'000'000'000 / me->rate_.load(),
                std::memory_order_relaxed);
        }
        // A missing input buffer writes nothing and counts no drop.
        if (input != nullptr) {
            me->ring_->WriteFrames(static_cast<const float*>(input), frames, me->channels_);
        }
        return 0;
    }

    // Stop and close are guarded separately, so the stream is closed even if stopping throws.
    void CloseQuietly() {
        try {
            if (audio_->isStreamRunning()) {
                audio_->stopStream();
            }
        } catch (...) {
        }
        try {
            if (audio_->isStreamOpen()) {
                audio_->closeStream();
            }
        } catch (...) {
        }
    }

    std::unique_ptr<RtAudio> audio_;
    // Not owned: the ring must outlive the running stream.
    SampleRing* ring_ = nullptr;
    int channels_ = 1;
    // Atomic because the audio thread reads it while Start and Stop write it.
    std::atomic<int> rate_{0};
    std::atomic<std::int64_t> firstSampleNs_{0};
    std::string name_;
};

// An input that never starts: every Start fails with the reason given at construction.
class NoAudioInput final : public AudioInput {
  public:
    explicit NoAudioInput(std::string reason) : reason_(std::move(reason)) {}
    std::vector<std::string> DeviceNames() override { return {}; }
    bool Start(const std::string&, SampleRing&, std::string& reason) override {
        reason = reason_;
        return false;
    }
    void Stop() override {}
    int SampleRate() const override { return 0; }
    std::string DeviceName() const override { return {}; }
    bool Running() const override { return false; }

  private:
    std::string reason_;
};

}  // namespace

// A new object with no stream; nothing is opened until Start.
std::unique_ptr<AudioInput> MakeSystemAudioInput() {
    return std::make_unique<SystemAudioInput>();
}

std::unique_ptr<AudioInput> MakeNoAudioInput(std::string reason) {
    return std::make_unique<NoAudioInput>(std::move(reason));
}

}  // namespace kelwise
