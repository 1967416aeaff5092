// The built-in synthesizer rendered offline: the default groove must sound where it is due.
#include "playback/synth_render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "playback/beat_clock.h"
#include "playback/groove.h"
#include "playback/offline_player.h"
#include "playback/soundfont.h"

namespace kelwise {
namespace {

constexpr std::int64_t kMs = kNsPerMs;

// Count-in and two bars of the default 4/4 groove at 100 beats per minute.
std::vector<TimedMessage> DefaultGrooveRun() {
    BeatClock clock;
    clock.SetTempo(100);
    clock.LoadTestSequence();
    clock.Reset();
    clock.LoadCurrentNotes();
    GrooveModel groove;
    ReadGrooveText(groove, DefaultGrooveText(0));
    StartGroove(groove, clock);
    SeededRandom random(2024);
    OfflinePlayer player(clock, nullptr, random);
    return player.Play(groove.Beats());
}

// Energy of the signal's first difference (its percussive, high-frequency part) in a window.
double Energy(const RenderedAudio& audio, std::int64_t from, std::int64_t to) {
    const auto frame = [&](std::int64_t ns) {
        return static_cast<std::size_t>(
            std::max<std::int64_t>(1, ns * audio.sampleRate / kNsPerSecond));
    };
    double sum = 0;
    for (std::size_t i = frame(from); i < std::min(frame(to), audio.Frames()); ++i) {
        const double dl = audio.left[i] - audio.left[i - 1];
        const double dr = audio.right[i] - audio.right[i - 1];
        sum += dl * dl + dr * dr;
    }
    return sum;
}

TEST(SynthRender, DefaultGrooveOnsetsFallWhereTheGrooveSays) {
    if (FindSoundFont().empty()) {
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    }
    RenderedAudio audio;
    std::string reason;
    ASSERT_TRUE(RenderMessages(DefaultGrooveRun(), RenderOptions{}, audio, reason)) << reason;

    // Sub-beats of 150 ms; everything sounds 15 ms (the strum span) after a sub-beat's start.
    // The count-in clicks on the four beats; the groove strikes on every half beat (sub-beats 0
    // and 2) of its two bars, and the run ends with one more sub-beat of drums.
    constexpr std::int64_t kSub = 150 * kMs;
    constexpr std::int64_t kSpan = 15 * kMs;
    constexpr std::int64_t kWindow = 30 * kMs;
    constexpr double kQuiet = 1e-4;
    for (int i = 0; i < 4 * 4 + 2 * 16 + 2; ++i) {
        const std::int64_t t = i * kSub + kSpan;
        const double before = Energy(audio, t - kWindow, t);
        const double after = Energy(audio, t, t + kWindow);
        const double rise = (after + kQuiet) / (before + kQuiet);
        const bool countInClick = i < 16 && i % 4 == 0;
        const bool grooveHit = i >= 16 && i <= 48 && i % 2 == 0;
        if (countInClick || grooveHit) {
            EXPECT_GT(rise, 3.0) << "no onset at " << t / kMs << " ms";
            EXPECT_GT(after, 3e-3) << "too quiet at " << t / kMs << " ms";
        } else {
            EXPECT_LT(rise, 1.5) << "an onset at " << t / kMs << " ms";
        }
    }
}

TEST(SynthRender, WavFileIsSixteenBitStereoPcm) {
    RenderedAudio audio;
    audio.sampleRate = 8000;
    audio.left = {0.5f, -1.5f};
    audio.right = {0.0f, 1.0f};
    const std::string path =
        (std::filesystem::temp_directory_path() / "kelwise_synth_render_test.wav").string();
    ASSERT_TRUE(WriteWav(path, audio));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    const std::string expected{
        "RIFF\x2C\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x40\x1F\0\0\0\x7D\0\0\x04\0\x10\0"
        "data\x08\0\0\0"
        "\x00\x40\x00\x00"   // 0.5 -> 16384, 0
        "\x01\x80\xFF\x7F",  // -1.5 clipped to -32767, 1.0 -> 32767
        52};
    EXPECT_EQ(bytes, expected);
}

TEST(SynthRender, MissingSoundFontIsReported) {
    RenderOptions options;
    options.soundFont = "/nonexistent/none.sf2";
    RenderedAudio audio;
    std::string reason;
    EXPECT_FALSE(RenderMessages({}, options, audio, reason));
    EXPECT_NE(reason.find("none.sf2"), std::string::npos);
    EXPECT_FALSE(WriteWav("/nonexistent-dir/x.wav", audio));
}

}  // namespace
}  // namespace kelwise
