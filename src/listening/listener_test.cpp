/*
 * Exercises Listener against a FakeAudioInput. Each test drives the fake from the test thread by
 * setting devices and rate, feeding samples or making the device vanish. It then polls Latest()
 * through WaitFor until the published Hearing reaches the expected state. The cases are: a missing
 * device with retries and a single log line, Start's failure report, level and pitch of stereo and
 * mono input with the wake descriptor, a device that vanishes and comes back, and the silence that
 * turns a running stream into Lost.
 */
#include "listening/listener.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>
#include <thread>

#include "storage/error_log.h"
#include "testing/fake_audio_input.h"

namespace kelwise {
namespace {

using namespace std::chrono_literals;
using testing::FakeAudioInput;

// Waits (generously) until the listener's latest hearing satisfies `done`.
bool WaitFor(const Listener& listener, const std::function<bool(const Hearing&)>& done) {
    // The 10 s limit only bounds a failing test; a passing one returns as soon as `done` holds,
    // checked about every 2 ms.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end) {
        if (done(listener.Latest())) {
            return true;
        }
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

// Interleaved frames of a sine on every channel.
std::vector<float> Tone(int rate, double hz, double seconds, float amplitude, int channels) {
    std::vector<float> frames;
    // count is frames, not samples: 0.6 s at 44100 Hz gives 26460 frames, and with two channels
    // the vector holds 52920 floats.
    const auto count = static_cast<std::size_t>(seconds * rate);
    for (std::size_t i = 0; i < count; ++i) {
        const auto value = static_cast<float>(
            amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
        // Every channel of a frame gets the same value.
        frames.insert(frames.end(), static_cast<std::size_t>(channels), value);
    }
    return frames;
}

// Counts occurrences of "Audio input" in the log text, moving one past each match; the first test
// expects exactly one however many retries fail.
int LogLines(const ErrorLog& log) {
    const std::string text = log.LogText();
    int lines = 0;
    for (std::size_t at = 0; (at = text.find("Audio input", at)) != std::string::npos; ++at) {
        ++lines;
    }
    return lines;
}

TEST(Listener, WithoutADeviceItSaysWhyLogsOnceAndKeepsTrying) {
    FakeAudioInput input;
    input.SetDevices({});
    ErrorLog log;
    Listener listener(input, log, 5ms);
    listener.Begin("");
    // With no devices every attempt fails, so seeing three Starts shows the listener keeps
    // retrying on the 5 ms interval while the log still holds a single line.
    ASSERT_TRUE(WaitFor(listener, [&](const Hearing&) { return input.Starts() >= 3; }));
    const Hearing hearing = listener.Latest();
    EXPECT_EQ(hearing.state, InputState::Failed);
    EXPECT_EQ(hearing.problem, "no audio input device");
    EXPECT_EQ(LogLines(log), 1);

    // A device plugged in later is found by the next try.
    input.SetDevices({"Test: interface"});
    ASSERT_TRUE(
        WaitFor(listener, [](const Hearing& h) { return h.state == InputState::Listening; }));
    EXPECT_EQ(listener.Latest().device, "Test: interface");
    listener.Stop();
    EXPECT_EQ(listener.Latest().state, InputState::Off);
    // After Stop the fake must report no open stream, so the device opened by the later retry is
    // closed.
    EXPECT_FALSE(input.Open());
}

TEST(Listener, StartReportsAFailureAndLeavesNothingRunning) {
    FakeAudioInput input;
    input.SetDevices({});
    ErrorLog log;
    Listener listener(input, log, 5ms);
    std::string reason;
    EXPECT_FALSE(listener.Start("Test: gone", reason));
    EXPECT_EQ(reason, "no audio input device");
    EXPECT_FALSE(listener.Active());
    // Even when no device exists, the requested name reaches the input, which Asked() records.
    EXPECT_EQ(input.Asked(), "Test: gone");
}

TEST(Listener, PublishesLevelAndPitchOfStereoInputAndWakesTheWatcher) {
    FakeAudioInput input;
    input.SetRate(44100);
    ErrorLog log;
    Listener listener(input, log, 5ms);
    std::string reason;
    ASSERT_TRUE(listener.Start("", reason)) << reason;
    EXPECT_EQ(listener.Latest().sampleRate, 44100);
    // Clearing the wake first means a readable descriptor later can only come from a hearing
    // published after the tone was fed.
    listener.Wake().Clear();

    ASSERT_TRUE(input.Feed(Tone(44100, 110.0, 0.6, 0.5f, 2), 2));
    ASSERT_TRUE(WaitFor(listener, [](const Hearing& h) { return h.pitch.voiced; }));
    pollfd watched{listener.Wake().Fd(), POLLIN, 0};
    // A zero timeout makes poll report only what is already readable: 1 means the listener
    // signalled.
    EXPECT_EQ(::poll(&watched, 1, 0), 1);
    const Hearing hearing = listener.Latest();
    EXPECT_NEAR(CentsBetween(hearing.pitch.hz, 110.0), 0.0, 2.0);
    // An amplitude of 0.5 is 20*log10(0.5), about -6.02 dB, so the peak is in dB of full scale.
    EXPECT_NEAR(hearing.peakDb, -6.0, 0.5);
    EXPECT_FALSE(hearing.clipping);

    // Full scale: clipping; then silence reads as nothing.
    ASSERT_TRUE(input.Feed(Tone(44100, 440.0, 0.2, 1.0f, 1)));
    ASSERT_TRUE(WaitFor(listener, [](const Hearing& h) { return h.clipping; }));
    // One second of zeros at 44100 Hz, fed as mono; silence must read at or below -120 dB while
    // the state stays Listening.
    ASSERT_TRUE(input.Feed(std::vector<float>(44100, 0.0f)));
    ASSERT_TRUE(WaitFor(listener, [](const Hearing& h) { return h.peakDb <= -120.0f; }));
    EXPECT_EQ(listener.Latest().state, InputState::Listening);
}

TEST(Listener, ADeviceThatVanishesIsLostLoggedAndOpenedAgainWhenBack) {
    FakeAudioInput input;
    ErrorLog log;
    Listener listener(input, log, 5ms);
    listener.Begin("Test: microphone");
    ASSERT_TRUE(
        WaitFor(listener, [](const Hearing& h) { return h.state == InputState::Listening; }));
    ASSERT_TRUE(input.Feed(Tone(48000, 220.0, 0.5, 0.3f, 1)));
    ASSERT_TRUE(WaitFor(listener, [](const Hearing& h) { return h.pitch.voiced; }));

    input.Vanish();
    ASSERT_TRUE(
        WaitFor(listener, [](const Hearing& h) { return h.state != InputState::Listening; }));
    const Hearing lost = listener.Latest();
    // Either state passes because a retry may already have run and failed before Latest() is read.
    EXPECT_TRUE(lost.state == InputState::Lost || lost.state == InputState::Failed);
    EXPECT_FALSE(lost.pitch.voiced);
    EXPECT_LE(lost.peakDb, -120.0f);
    EXPECT_NE(log.LogText().find("Audio input: the device stopped delivering sound"),
              std::string::npos);

    input.SetDevices({"Test: microphone"});
    ASSERT_TRUE(
        WaitFor(listener, [](const Hearing& h) { return h.state == InputState::Listening; }));
    EXPECT_EQ(input.Asked(), "Test: microphone");
}

TEST(Listener, FirstSamplesThatComeLateAreWaitedForButLaterSilenceIsALoss) {
    FakeAudioInput input;
    input.SetDevices({"System: late"});
    ErrorLog log;
    Listener listener(input, log, 10s);
    listener.Begin("");
    ASSERT_TRUE(
        WaitFor(listener, [](const Hearing& h) { return h.state == InputState::Listening; }));
    // Longer than an open stream may go quiet, shorter than its first samples may take.
    const auto firstSamplesAt = std::chrono::steady_clock::now() + 2500ms;
    while (std::chrono::steady_clock::now() < firstSamplesAt) {
        ASSERT_EQ(listener.Latest().state, InputState::Listening);
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(input.Feed(Tone(48000, 110.0, 0.2, 0.5f, 1)));
    ASSERT_TRUE(WaitFor(listener, [](const Hearing& h) { return h.peakDb > -20.0f; }));
    // Once it has delivered, a pause as long as that one is a loss.
    ASSERT_TRUE(WaitFor(listener, [](const Hearing& h) { return h.state == InputState::Lost; }));
    listener.Stop();
}

TEST(Listener, AnInputThatGoesQuietWithoutStoppingCountsAsLost) {
    FakeAudioInput input;
    ErrorLog log;
    Listener listener(input, log, 10s);
    listener.Begin("");
    ASSERT_TRUE(
        WaitFor(listener, [](const Hearing& h) { return h.state == InputState::Listening; }));
    // No samples at all, though the stream says it runs: a server that hangs.
    ASSERT_TRUE(WaitFor(listener, [](const Hearing& h) { return h.state == InputState::Lost; }));
    EXPECT_EQ(listener.Latest().problem, "the device stopped delivering sound");
    // Stop does not wait for the retry.
    const auto before = std::chrono::steady_clock::now();
    listener.Stop();
    // Stop must return well within the 10 s given to the constructor, so it does not sit out a
    // pending wait.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
}

}  // namespace
}  // namespace kelwise
