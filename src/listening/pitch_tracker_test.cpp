/*
 * Tests the pitch tracker on synthetic plucks. Held notes across rates and registers must read
 * within two cents, and silence, noise and a constant must never read as voiced. A string retuned
 * a semitone must be followed, and a clipped note with an offset must keep its pitch.
 */
#include "listening/pitch_tracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "listening/test_signals.h"

namespace kelwise {
namespace {

// Every reading of a held note over a second, in cents from its true pitch.
std::vector<double> HeldNoteCents(int rate, double hz, float amplitude = 0.2f) {
    std::vector<float> samples = signal::Silence(rate, 1.2);
    signal::AddPluck(samples, rate, hz, 0.0, amplitude, 3.0);
    PitchTracker tracker(rate);
    std::vector<double> cents;
    // Small blocks mean many Process calls return false; a reading is taken only from a call that
    // analysed a frame.
    const std::size_t block = 256;
    for (std::size_t at = 0; at < samples.size(); at += block) {
        const auto part =
            std::span<const float>(samples).subspan(at, std::min(block, samples.size() - at));
        // Readings from the first quarter of the signal (0.3 s of 1.2 s) are left out, which skips
        // the attack and the first frames.
        if (tracker.Process(part) && tracker.Reading().voiced && at > samples.size() / 4) {
            cents.push_back(CentsBetween(tracker.Reading().hz, hz));
        }
    }
    return cents;
}

TEST(PitchTracker, HeldNotesReadWithinTwoCentsAtEveryRate) {
    struct Case {
        int rate;
        double hz;
    };
    // Open strings of a standard and a lowered tuning, a high note, and notes between frets.
    const Case cases[] = {
        {44100, 82.41},  {48000, 110.0}, {48000, 146.83}, {44100, 196.0},  {48000, 246.94},
        {48000, 329.63}, {8000, 82.41},  {8000, 329.63},  {192000, 82.41}, {192000, 659.26},
        {44100, 73.42},  {48000, 441.7}, {22050, 1046.5}, {48000, 55.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rate << " Hz rate, note " << c.hz << " Hz");
        const std::vector<double> cents = HeldNoteCents(c.rate, c.hz);
        // More than ten readings are required so that the bounds cannot pass on too few readings.
        ASSERT_GT(cents.size(), 10u);
        const auto [low, high] = std::minmax_element(cents.begin(), cents.end());
        EXPECT_GT(*low, -2.0);
        EXPECT_LT(*high, 2.0);
    }
}

TEST(PitchTracker, HearsNoPitchInSilenceNoiseOrAnOffset) {
    const int rate = 48000;
    std::vector<float> silence = signal::Silence(rate, 1.0);
    std::vector<float> noise = signal::Silence(rate, 1.0);
    signal::AddNoise(noise, 0.1f);
    std::vector<float> offset(static_cast<std::size_t>(rate), 0.3f);
    // Each signal gets a fresh tracker, and a voiced reading at any point fails the test.
    for (const auto* samples : {&silence, &noise, &offset}) {
        PitchTracker tracker(rate);
        bool everVoiced = false;
        for (std::size_t at = 0; at < samples->size(); at += 512) {
            tracker.Process(std::span<const float>(*samples).subspan(
                at, std::min<std::size_t>(512, samples->size() - at)));
            everVoiced = everVoiced || tracker.Reading().voiced;
        }
        EXPECT_FALSE(everVoiced);
    }
}

TEST(PitchTracker, FollowsARetunedString) {
    const int rate = 44100;
    std::vector<float> samples = signal::Silence(rate, 2.0);
    signal::AddPluck(samples, rate, 110.0, 0.0, 0.2f, 0.3);
    // The second pluck starts at 1.0 s, so by the end the median must have restarted on the new
    // pitch.
    signal::AddPluck(samples, rate, 116.54, 1.0, 0.2f, 3.0);  // a semitone up
    PitchTracker tracker(rate);
    // The whole signal goes in one call, and only the final reading is checked.
    tracker.Process(samples);
    ASSERT_TRUE(tracker.Reading().voiced);
    EXPECT_NEAR(CentsBetween(tracker.Reading().hz, 116.54), 0.0, 2.0);
}

TEST(PitchTracker, ClippedNoteKeepsItsPitch) {
    const int rate = 48000;
    std::vector<float> samples = signal::Silence(rate, 1.0);
    signal::AddPluck(samples, rate, 146.83, 0.0, 2.0f, 3.0);
    for (float& x : samples) {
        // Amplitude 2 is clipped to ±1 and then shifted by 0.2, a DC offset that FramePitch's mean
        // removal must cancel.
        x = std::clamp(x, -1.0f, 1.0f) + 0.2f;  // clipped, with a DC offset
    }
    PitchTracker tracker(rate);
    tracker.Process(samples);
    ASSERT_TRUE(tracker.Reading().voiced);
    EXPECT_NEAR(CentsBetween(tracker.Reading().hz, 146.83), 0.0, 2.0);
}

}  // namespace
}  // namespace kelwise
