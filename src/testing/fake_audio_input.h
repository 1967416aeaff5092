#pragma once
// An audio input for tests: the devices it offers, whether it opens, its rate, and samples
// the test hands it, written into the listener's ring as a device's callback would. Opening,
// asking and closing come from the listener's thread; the test sets and feeds from its own.
// Header only; never part of a library.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "listening/audio_input.h"
#include "listening/sample_ring.h"

namespace kelwise::testing {

class FakeAudioInput final : public AudioInput {
  public:
    std::vector<std::string> DeviceNames() override {
        const std::lock_guard<std::mutex> lock(mutex_);
        return devices_;
    }

    bool Start(const std::string& device, SampleRing& ring, std::string& reason) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++starts_;
        asked_ = device;
        if (devices_.empty()) {
            reason = kNoAudioInputReason;
            return false;
        }
        opened_ = devices_.front();
        for (const std::string& name : devices_) {
            if (name == device) {
                opened_ = name;
            }
        }
        ring_ = &ring;
        running_ = true;
        return true;
    }

    void Stop() override {
        const std::lock_guard<std::mutex> lock(mutex_);
        ring_ = nullptr;
        running_ = false;
        opened_.clear();
    }

    int SampleRate() const override { return rate_; }
    std::string DeviceName() const override {
        const std::lock_guard<std::mutex> lock(mutex_);
        return opened_;
    }
    bool Running() const override { return running_; }
    std::int64_t FirstSampleNs() const override { return firstSampleNs_; }

    // The test's side.
    void SetDevices(std::vector<std::string> devices) {
        const std::lock_guard<std::mutex> lock(mutex_);
        devices_ = std::move(devices);
    }
    void SetRate(int rate) { rate_ = rate; }
    // When the samples fed begin, on the clock the test plays by (0: the input does not say).
    void SetFirstSampleNs(std::int64_t ns) { firstSampleNs_ = ns; }
    // The open device goes away: its stream stops and it is no longer offered.
    void Vanish() {
        const std::lock_guard<std::mutex> lock(mutex_);
        devices_.clear();
        running_ = false;
    }
    // Interleaved frames of `channels` channels, as the device delivers them; false when no
    // device is open.
    bool Feed(std::span<const float> frames, int channels = 1) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (ring_ == nullptr || !running_) {
            return false;
        }
        ring_->WriteFrames(frames.data(), frames.size() / static_cast<std::size_t>(channels),
                           channels);
        return true;
    }
    bool Open() const { return running_; }
    int Starts() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return starts_;
    }
    std::string Asked() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return asked_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> devices_ = {"Test: microphone"};
    std::string opened_;
    std::string asked_;
    SampleRing* ring_ = nullptr;
    std::atomic<int> rate_{48000};
    std::atomic<bool> running_{false};
    std::atomic<std::int64_t> firstSampleNs_{0};
    int starts_ = 0;
};

}  // namespace kelwise::testing
