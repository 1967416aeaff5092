/*
 * Tests the onset detector on synthetic strums and plucks. Strums at known times must be found
 * within 10 ms, or 15 ms at 8 kHz, and a quiet pick after a loud chord must still be heard. Steady
 * noise, silence and a constant offset must start almost nothing, and clipped strums with an
 * offset must still be placed. Every test goes through OnsetSeconds, which feeds the detector in
 * 480-sample pieces, so the results also depend on the detector carrying its state across Process
 * calls.
 */
#include "listening/onset_detector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "listening/test_signals.h"

namespace kelwise {
namespace {

// Runs one fresh detector over the whole signal and turns each reported sample index into seconds;
// `found` holds 8 entries, so at most 8 onsets are collected per Process call.
std::vector<double> OnsetSeconds(const std::vector<float>& samples, int rate) {
    OnsetDetector detector(rate);
    std::vector<double> seconds;
    std::int64_t found[8];
    // The last piece is shorter: 3 s at 44100 Hz is 132300 samples, which is 275 pieces of 480 and
    // one of 300.
    for (std::size_t at = 0; at < samples.size(); at += 480) {
        const auto part = std::span<const float>(samples).subspan(
            at, std::min<std::size_t>(480, samples.size() - at));
        const std::size_t n = detector.Process(part, found);
        for (std::size_t i = 0; i < n; ++i) {
            seconds.push_back(static_cast<double>(found[i]) / rate);
        }
    }
    return seconds;
}

TEST(OnsetDetector, FindsStrumsAtTheirStartAtEveryRate) {
    const std::vector<double> starts = {0.5, 1.1, 1.8, 2.5};
    for (int rate : {8000, 44100, 48000, 192000}) {
        SCOPED_TRACE(rate);
        std::vector<float> samples = signal::Silence(rate, 3.0);
        for (double start : starts) {
            signal::AddStrum(samples, rate, {45, 52, 57, 61, 64}, start, 30.0);
        }
        signal::AddNoise(samples, 0.003f);
        const std::vector<double> found = OnsetSeconds(samples, rate);
        // At 8 kHz the pick's click is mostly above the band, so a strum over a ringing chord
        // may be placed on its second string.
        const double tolerance = rate < 16000 ? 0.015 : 0.010;
        for (double start : starts) {
            const bool near = std::any_of(found.begin(), found.end(), [&](double f) {
                return std::abs(f - start) <= tolerance;
            });
            EXPECT_TRUE(near) << "strum at " << start;
        }
        // At most one spurious onset is allowed beyond the four strums.
        EXPECT_LE(found.size(), starts.size() + 1);
    }
}

TEST(OnsetDetector, AQuietPickAfterALoudChordIsFound) {
    const int rate = 48000;
    std::vector<float> samples = signal::Silence(rate, 2.0);
    signal::AddStrum(samples, rate, {40, 47, 52, 56, 59, 64}, 0.2, 20.0, 0.2f);
    signal::AddPluck(samples, rate, MidiToFrequency(69), 1.0, 0.06f);
    const std::vector<double> found = OnsetSeconds(samples, rate);
    // The first onset is the chord at 0.2 s; only the pick's time is checked.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(found[1], 1.0, 0.010);
}

TEST(OnsetDetector, SteadySignalsStartNothing) {
    const int rate = 44100;
    std::vector<float> noise = signal::Silence(rate, 60.0);  // a minute of noise
    signal::AddNoise(noise, 0.2f);
    std::vector<float> silence = signal::Silence(rate, 5.0);
    std::vector<float> offset(static_cast<std::size_t>(5 * rate), -0.5f);
    // A minute of loud white noise may start at most two onsets.
    EXPECT_LE(OnsetSeconds(noise, rate).size(), 2u);
    EXPECT_TRUE(OnsetSeconds(silence, rate).empty());
    // The detector's state starts at zero, so the jump to -0.5 at the first sample may count as
    // one onset.
    EXPECT_TRUE(OnsetSeconds(offset, rate).size() <= 1u);
}

TEST(OnsetDetector, ClippedStrumsWithAnOffsetAreFound) {
    const int rate = 48000;
    std::vector<float> samples = signal::Silence(rate, 2.0);
    signal::AddStrum(samples, rate, {43, 47, 50, 55, 59, 67}, 0.4, 15.0, 0.6f);
    signal::AddStrum(samples, rate, {48, 52, 55, 60, 64}, 1.2, 15.0, 0.6f);
    for (float& x : samples) {
        x = std::clamp(x + 0.1f, -1.0f, 1.0f);
    }
    const std::vector<double> found = OnsetSeconds(samples, rate);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(found[0], 0.4, 0.010);
    EXPECT_NEAR(found[1], 1.2, 0.010);
}

}  // namespace
}  // namespace kelwise
