#pragma once
// A guitarist for the fake audio input: strums rendered by the built-in synthesizer at chosen
// moments of the test's virtual time, fed to the input as the time passes, as a microphone
// would deliver them. Header only; never part of a library.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "listening/listener.h"
#include "listening/strum_render.h"
#include "playback/synth_render.h"
#include "testing/fake_audio_input.h"

namespace kelwise::testing {

class Guitarist {
  public:
    static constexpr int kRate = 44100;

    // The input's stream begins at `startNs` of the virtual time (the samples fed first).
    Guitarist(FakeAudioInput& input, const Listener& listener)
        : input_(input), listener_(listener) {
        input_.SetRate(kRate);
    }

    // Waits (real time) until the listener has opened the input, and starts the stream now.
    bool Begin(std::int64_t nowNs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!input_.Open() || listener_.Latest().state != InputState::Listening) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A new stream: what was fed to an earlier one is forgotten.
        startNs_ = nowNs;
        fed_ = 0;
        samples_.clear();
        onsets_.clear();
        missed_ = 0;
        baseStrums_ = listener_.Latest().strums;
        input_.SetFirstSampleNs(nowNs);
        return true;
    }

    // Strums at moments of the virtual time, mixed into what is still to be fed.
    void Play(const std::vector<std::pair<std::int64_t, Strum>>& strums) {
        std::vector<std::pair<std::int64_t, Strum>> placed;
        for (const auto& [ns, strum] : strums) {
            placed.emplace_back(ns - startNs_, strum);
            onsets_.push_back(ns);
        }
        std::sort(placed.begin(), placed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        RenderOptions options;
        options.sampleRate = kRate;
        RenderedAudio audio;
        std::string reason;
        bool rendered = false;
        KeepingTheInputAlive(
            [&] { rendered = RenderMessages(StrumMessages(placed), options, audio, reason); });
        ASSERT_TRUE(rendered) << reason;
        const std::vector<float> mono = MonoOf(audio);
        if (samples_.size() < mono.size()) {
            samples_.resize(mono.size());
        }
        for (std::size_t i = static_cast<std::size_t>(fed_); i < mono.size(); ++i) {
            samples_[i] += 0.5f * mono[i];
        }
    }

    // Feeds everything up to `nowNs` (silence after the strums), then waits (real time) until
    // the listener has analysed every strum whose analysis the samples fed allow.
    void FeedTo(std::int64_t nowNs) {
        const auto until = static_cast<std::int64_t>((nowNs - startNs_) / 1'000'000) * kRate / 1000;
        if (until <= fed_ || stopped_) {
            return;
        }
        if (!FeedSamples(until - fed_)) {
            return;
        }
        const std::int64_t fedEndNs = startNs_ + fed_ * 1'000'000'000 / kRate;
        const auto due = static_cast<std::uint64_t>(
            std::count_if(onsets_.begin(), onsets_.end(),
                          [&](std::int64_t onset) { return onset + kAnalysedAfterNs < fedEndNs; }));
        // A strum the analysis does not find is not waited for again and again.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (listener_.Latest().strums - baseStrums_ + missed_ < due) {
            if (std::chrono::steady_clock::now() > end) {
                missed_ = due - (listener_.Latest().strums - baseStrums_);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Strums the listener has not reported when their analysis was due.
    std::uint64_t Missed() const { return missed_; }

    // Runs `work`, which takes real time without the virtual time moving (rendering, a
    // screenshot), with a trickle of what is to be fed meanwhile: else the listener would take
    // the input for lost.
    void KeepingTheInputAlive(const std::function<void()>& work) {
        std::atomic<bool> done{false};
        std::thread trickle([&] {
            while (!done) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                FeedSamples(kRate / 1000);
            }
        });
        work();
        done = true;
        trickle.join();
    }

    // The next `count` samples to the input; false when it is not open.
    bool FeedSamples(std::int64_t count) {
        std::vector<float> block(static_cast<std::size_t>(count), 0.0f);
        for (std::size_t i = 0; i < block.size(); ++i) {
            const auto at = static_cast<std::size_t>(fed_) + i;
            block[i] = at < samples_.size() ? samples_[at] : 0.0f;
        }
        if (!input_.Feed(block)) {
            return false;
        }
        fed_ += count;
        return true;
    }

    // From now on nothing more is fed: the input has gone quiet for good.
    void Stop() { stopped_ = true; }

  private:
    // A strum is reported once its analysis window is complete: well within this.
    static constexpr std::int64_t kAnalysedAfterNs = 400'000'000;

    FakeAudioInput& input_;
    const Listener& listener_;
    std::int64_t startNs_ = 0;
    std::int64_t fed_ = 0;
    bool stopped_ = false;
    std::uint64_t missed_ = 0;
    std::uint64_t baseStrums_ = 0;
    std::vector<float> samples_;
    std::vector<std::int64_t> onsets_;
};

}  // namespace kelwise::testing
