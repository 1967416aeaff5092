/*
 * Tests HearingSetup inside the whole core on fakes, through a fixture that starts a CoreHarness
 * in a scratch folder and closes it at the end. Two routes reach the display. Heard builds a
 * Hearing by hand and passes it straight to Show, checking the meter, status and tuner arithmetic
 * without the listener. The other tests set the FakeAudioInput's devices or feed it samples, then
 * poll with RefreshUntil, because the listener opens and reads the input on its own thread. Hz
 * turns a MIDI note and a cents offset into the frequencies both routes use.
 */
#include "app/core/hearing_setup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include "app/core/core_test_support.h"
#include "listening/test_signals.h"
#include "music/tuning.h"
#include "practice/user_settings.h"

namespace kelwise {
namespace {

using namespace std::chrono_literals;
using testing::CoreHarness;

// Members are built in declaration order, so the folder exists before the harness gets its path
// and outlives the harness. The harness is started in the constructor and closed in the
// destructor.
struct HearingFixture {
    HearingFixture() : folder("kelwise-hearing"), h(folder.Path()) { h.Start(); }
    ~HearingFixture() { h.Close(); }

    // The core's hearing panel is the one under test.
    HearingSetup& Hearing() { return h.core.HearingPanel(); }
    const HearingDisplay& Shown() { return Hearing().Display(); }
    testing::FakeAudioInput& Input() { return h.base.audioInput; }

    // Refreshes the page whenever the listener wakes it, until `done` holds (generous bound).
    bool RefreshUntil(const std::function<bool(const HearingDisplay&)>& done) {
        // The bound is wall-clock time; polling every 2 ms gives the listener's thread time to
        // open the input and deliver.
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < end) {
            Hearing().Refresh();
            if (done(Shown())) {
                return true;
            }
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    // A hearing of a clear pitch (0: none) at a level.
    static kelwise::Hearing Heard(double hz, float peakDb = -20.0f) {
        // Always a listening state from "Test: microphone" at 48000 Hz; an hz of 0 makes the pitch
        // unvoiced.
        kelwise::Hearing hearing;
        hearing.state = InputState::Listening;
        hearing.device = "Test: microphone";
        hearing.sampleRate = 48000;
        hearing.peakDb = peakDb;
        hearing.pitch.voiced = hz > 0.0;
        hearing.pitch.hz = hz;
        return hearing;
    }

    ScratchFolder folder;
    CoreHarness h;
};

// Cents are hundredths of a semitone: Hz(45) is 110, Hz(69) is 440, and Hz(45, -30) is about
// 108.1.
double Hz(int midi, double cents = 0.0) {
    return 440.0 * std::pow(2.0, (midi - 69 + cents / 100.0) / 12.0);
}

TEST(HearingSetup, TheDeviceChoiceIsStoredInTheProfileAndListenedTo) {
    HearingFixture f;
    f.Input().SetDevices({"Test: microphone", "Test: interface"});
    f.Hearing().SetActive(true);
    EXPECT_EQ(f.Shown().devices,
              (std::vector<std::string>{"Default input", "Test: microphone", "Test: interface",
                                        "None (no listening)"}));
    // No device is stored yet, so index 0, the default input, is selected.
    EXPECT_EQ(f.Shown().device, 0);
    ASSERT_TRUE(f.RefreshUntil([](const HearingDisplay& d) {
        return d.status == "Listening to Test: microphone (48000 Hz).";
    }));
    // The input is asked for the empty name, which means the default.
    EXPECT_EQ(f.Input().Asked(), "");

    // Index 2 is the second offered device.
    f.Hearing().ChooseDevice(2);
    EXPECT_EQ(Get(f.h.User(), setting::kInputDevice), "Test: interface");
    ASSERT_TRUE(f.RefreshUntil([](const HearingDisplay& d) {
        return d.status == "Listening to Test: interface (48000 Hz).";
    }));
    EXPECT_EQ(f.Shown().device, 2);

    // None: nothing listens, and the page says how to change that.
    f.Hearing().ChooseDevice(3);
    EXPECT_EQ(Get(f.h.User(), setting::kInputDevice), "none");
    EXPECT_FALSE(f.h.context.listener.Active());
    EXPECT_EQ(f.Shown().status,
              "Listening is off: choose an input device for the meter and the tuner.");
    EXPECT_FALSE(f.Shown().statusIsProblem);

    // Leaving the tab stops listening; coming back listens again.
    f.Hearing().ChooseDevice(1);
    EXPECT_TRUE(f.h.context.listener.Active());
    f.Hearing().SetActive(false);
    EXPECT_FALSE(f.h.context.listener.Active());
    // Deactivating stops the listener and leaves the fake input closed.
    EXPECT_FALSE(f.Input().Open());
}

TEST(HearingSetup, ADeviceNotConnectedStaysChosenAndEachProfileHasItsOwn) {
    HearingFixture f;
    Set(f.h.User(), setting::kInputDevice, "Test: unplugged");
    f.Hearing().SetActive(true);
    // With one device offered, the stored unplugged name gets index 2, just before "None".
    EXPECT_EQ(f.Shown().devices[2], "Test: unplugged (not connected)");
    EXPECT_EQ(f.Shown().device, 2);
    // The input falls back to what is there; the choice stays.
    ASSERT_TRUE(f.RefreshUntil([](const HearingDisplay& d) {
        return d.status == "Listening to Test: microphone (48000 Hz).";
    }));
    // The input was asked for the stored name, while the status shows the microphone actually
    // listened to.
    EXPECT_EQ(f.Input().Asked(), "Test: unplugged");
    // Choosing the not-connected entry keeps the stored name rather than clearing it.
    f.Hearing().ChooseDevice(2);
    EXPECT_EQ(Get(f.h.User(), setting::kInputDevice), "Test: unplugged");

    // Another profile: its own choice, listened to at once.
    ASSERT_TRUE(f.h.context.profiles.CreateUser("Second"));
    Set(f.h.User(), setting::kInputDevice, "none");
    // The new profile is now the current user. After ApplyProfile, its "none" selects the last
    // index, 2, and stops the listener.
    f.h.core.Setup().ApplyProfile();
    EXPECT_EQ(f.Shown().device, 2);
    EXPECT_EQ(f.Shown().devices.back(), "None (no listening)");
    EXPECT_FALSE(f.h.context.listener.Active());
}

TEST(HearingSetup, WithoutAnInputDeviceItSaysSoAndLogsOnce) {
    HearingFixture f;
    f.Input().SetDevices({});
    f.Hearing().SetActive(true);
    // An empty device list makes the input fail with the no-device reason, which is a problem
    // status.
    ASSERT_TRUE(f.RefreshUntil([](const HearingDisplay& d) { return d.statusIsProblem; }));
    EXPECT_EQ(f.Shown().status,
              "No input device: connect a microphone or an instrument interface.");
    EXPECT_EQ(f.Shown().levelText, "");
    // Tuning without a listening state reports no input and shows no needle.
    f.Hearing().Tune(6);
    EXPECT_EQ(f.Shown().reading, "No input to listen to.");
    EXPECT_FALSE(f.Shown().needle);
    const std::string log = f.h.context.log.LogText();
    EXPECT_NE(log.find("Audio input: no audio input device"), std::string::npos);
    // A second search that starts past the first "Audio input" finds nothing: the failure is
    // logged once, although the page was refreshed several times.
    EXPECT_EQ(log.find("Audio input", log.find("Audio input") + 1), std::string::npos);
}

TEST(HearingSetup, TheMeterShowsTheLevelClippingAndSilence) {
    HearingFixture f;
    struct Case {
        float peakDb;
        bool clipping;
        float level;
        const char* text;
    };
    // -30 dB is half the scale. 0 dB with clipping fills it and reads "Clipping". -65 dB is below
    // the -60 floor but above the -70 silence line, so an empty bar reads "-65 dB". -120 dB reads
    // "No sound".
    for (const Case& c :
         {Case{-30.0f, false, 0.5f, "-30 dB"}, Case{0.0f, true, 1.0f, "Clipping"},
          Case{-65.0f, false, 0.0f, "-65 dB"}, Case{-120.0f, false, 0.0f, "No sound"}}) {
        kelwise::Hearing hearing = HearingFixture::Heard(0.0, c.peakDb);
        hearing.clipping = c.clipping;
        f.Hearing().Show(hearing);
        EXPECT_FLOAT_EQ(f.Shown().level, c.level) << c.peakDb;
        EXPECT_EQ(f.Shown().clipping, c.clipping) << c.peakDb;
        EXPECT_EQ(f.Shown().levelText, c.text) << c.peakDb;
    }
    kelwise::Hearing lost = HearingFixture::Heard(0.0, -10.0f);
    lost.state = InputState::Lost;
    // A lost input empties the meter whatever its peak, and is reported as a problem.
    f.Hearing().Show(lost);
    EXPECT_EQ(f.Shown().level, 0.0f);
    EXPECT_EQ(f.Shown().status, "The input stopped delivering sound; trying again...");
    EXPECT_TRUE(f.Shown().statusIsProblem);
}

TEST(HearingSetup, TheTunerComparesTheStringWithItsTargetInCents) {
    HearingFixture f;
    f.Hearing().Tune(5);  // A1 in the standard tuning: MIDI 45, 110 Hz
    EXPECT_EQ(f.Shown().target, "String 5: A1, 110.0 Hz");
    struct Case {
        double hz;
        double cents;  // on the needle
        TuneColour colour;
        const char* advice;
    };
    // Target 110 Hz. -2.6 cents is within 3, so in tune; +10 is within 15, so close; -30 is off.
    // MIDI 43 is -200 cents: the needle pins at -50 and the advice says 2 semitones. MIDI 46 plus
    // 10 cents is +110: pinned at +50 and rounded to 1 semitone. MIDI 57 plus 2 cents is an octave
    // up and folds to +2.
    const Case cases[] = {
        {Hz(45), 0.0, TuneColour::InTune, "In tune"},
        {Hz(45, -2.6), -2.6, TuneColour::InTune, "In tune"},
        {Hz(45, 10.0), 10.0, TuneColour::Close, "10 cents sharp: tune down"},
        {Hz(45, -30.0), -30.0, TuneColour::Off, "30 cents flat: tune up"},
        {Hz(43), -50.0, TuneColour::Off, "2 semitones flat: tune up"},
        {Hz(46, 10.0), 50.0, TuneColour::Off, "1 semitone sharp: tune down"},
        // The octave harmonic of the string counts as the string.
        {Hz(57, 2.0), 2.0, TuneColour::InTune, "In tune"},
    };
    for (const Case& c : cases) {
        f.Hearing().Show(HearingFixture::Heard(c.hz));
        EXPECT_TRUE(f.Shown().needle) << c.hz;
        EXPECT_NEAR(f.Shown().cents, c.cents, 0.05) << c.hz;
        EXPECT_EQ(f.Shown().colour, c.colour) << c.hz;
        EXPECT_EQ(f.Shown().advice, c.advice) << c.hz;
    }
    f.Hearing().Show(HearingFixture::Heard(Hz(45, -30.0)));
    // 108.1 Hz is nearest to MIDI 45, so the reading names A1 although the note is 30 cents flat.
    EXPECT_EQ(f.Shown().reading, "A1 at 108.1 Hz");

    // The same button again ends tuning.
    f.Hearing().Tune(5);
    EXPECT_EQ(f.Shown().tuneString, 0);
    EXPECT_EQ(f.Shown().target, "");
    EXPECT_FALSE(f.Shown().needle);
}

TEST(HearingSetup, TheTargetFollowsTheProfilesTuningConcertPitchAndNotation) {
    HearingFixture f;
    // Drop D, flats, Italian names, the guitar tuned a semitone down.
    Set(f.h.User(), setting::kTuningNotes, NormaliseTuning(std::string{38, 45, 50, 55, 59, 64}));
    Set(f.h.User(), setting::kTuningAccidentals, "ffffff");
    Set(f.h.User(), setting::kTransposition, -1);
    Set(f.h.User(), setting::kNotation, 3);
    f.Hearing().Tune(6);
    EXPECT_EQ(f.Shown().target, "String 6: Reb1, 69.3 Hz");
    // 5 cents above MIDI 37 still reads as the same note, at 69.5 Hz.
    f.Hearing().Show(HearingFixture::Heard(Hz(37, 5.0)));
    EXPECT_EQ(f.Shown().advice, "5 cents sharp: tune down");
    EXPECT_EQ(f.Shown().reading, "Reb1 at 69.5 Hz");
}

TEST(HearingSetup, AFadedNoteIsHeldAWhileThenTheTunerSaysNothingIsHeard) {
    HearingFixture f;
    f.Hearing().Tune(1);
    // -90 dB lies below the -45 dB line, so the tuner says nothing is heard rather than asking for
    // a clear note.
    f.Hearing().Show(HearingFixture::Heard(0.0, -90.0f));
    EXPECT_EQ(f.Shown().reading, "Nothing heard: play string 1.");
    EXPECT_FALSE(f.Shown().needle);

    f.Hearing().Show(HearingFixture::Heard(Hz(64, 4.0)));
    // 1100 ms after the clear reading is still inside the 1200 ms hold, so an unvoiced hearing
    // keeps the 4-cent needle.
    f.h.Advance(kTunerHoldMs - 100);
    f.Hearing().Show(HearingFixture::Heard(0.0, -80.0f));
    EXPECT_TRUE(f.Shown().needle);
    EXPECT_NEAR(f.Shown().cents, 4.0, 0.05);
    // The housekeeping tick lets the hold run out without a new hearing.
    f.h.Advance(200);
    // 1300 ms have now passed since the reading, beyond the hold, and the needle is gone without
    // another Show call.
    EXPECT_FALSE(f.Shown().needle);
    EXPECT_EQ(f.Shown().reading, "Nothing heard: play string 1.");

    // Loud but without a clear pitch: a chord or noise.
    f.Hearing().Show(HearingFixture::Heard(0.0, -20.0f));
    // -20 dB is above -45 dB, so an unvoiced hearing asks for the string alone.
    EXPECT_EQ(f.Shown().reading, "No clear note: play the string alone.");
}

TEST(HearingSetup, AHeldNoteReadsSteadyWithinTwoCents) {
    HearingFixture f;
    f.Hearing().Tune(6);
    struct Case {
        int rate;
        double cents;
    };
    for (const Case& c :
         {Case{48000, 7.0}, Case{44100, -12.0}, Case{8000, 0.0}, Case{192000, 3.0}}) {
        // Each case plucks MIDI 40, string 6's target in the standard tuning, offset by a few
        // cents, for 2 seconds at its own sample rate, with a little noise added.
        const double hz = Hz(40, c.cents);
        std::vector<float> samples = signal::Silence(c.rate, 2.0);
        signal::AddPluck(samples, c.rate, hz, 0.0, 0.3f, 2.0);
        signal::AddNoise(samples, 0.003f);
        PitchTracker tracker(c.rate);
        double lowest = 1e9, highest = -1e9;
        // Blocks are 10 ms, rate / 100 samples: 480 at 48000 Hz and 80 at 8000 Hz. Each block's
        // reading is shown as one hearing.
        const std::size_t block = static_cast<std::size_t>(c.rate) / 100;
        for (std::size_t at = 0; at + block <= samples.size(); at += block) {
            tracker.Process(std::span<const float>(samples).subspan(at, block));
            f.Hearing().Show(
                HearingFixture::Heard(tracker.Reading().voiced ? tracker.Reading().hz : 0.0));
            // After the first eighth of the signal (a quarter second), the needle must stay up in
            // every block and within ±2 cents of the plucked offset.
            if (at > samples.size() / 8) {
                ASSERT_TRUE(f.Shown().needle) << c.rate << " at " << at;
                lowest = std::min(lowest, f.Shown().cents);
                highest = std::max(highest, f.Shown().cents);
            }
        }
        EXPECT_GE(lowest, c.cents - 2.0) << c.rate;
        EXPECT_LE(highest, c.cents + 2.0) << c.rate;
    }
}

TEST(HearingSetup, WhatTheInputDeliversReachesThePageThroughTheListener) {
    HearingFixture f;
    // The whole route: the fake input at 44100 Hz, the listener's thread, the wake and Refresh.
    f.Input().SetRate(44100);
    f.Hearing().SetActive(true);
    f.Hearing().Tune(5);
    ASSERT_TRUE(f.RefreshUntil([](const HearingDisplay& d) {
        return d.status == "Listening to Test: microphone (44100 Hz).";
    }));
    std::vector<float> note = signal::Silence(44100, 1.0);
    // A pluck 20 cents flat of string 5's 110 Hz; 20 cents is past the 15-cent close band, hence
    // the Off colour.
    signal::AddPluck(note, 44100, Hz(45, -20.0), 0.0, 0.4f, 3.0);
    ASSERT_TRUE(f.Input().Feed(note));
    ASSERT_TRUE(f.RefreshUntil([](const HearingDisplay& d) { return d.needle; }));
    EXPECT_NEAR(f.Shown().cents, -20.0, 2.0);
    EXPECT_EQ(f.Shown().colour, TuneColour::Off);

    // The device goes away: the page says so, the needle goes.
    f.Input().Vanish();
    // The vanished input leaves a problem status and not a listening state, so the needle and the
    // meter are cleared.
    ASSERT_TRUE(f.RefreshUntil([](const HearingDisplay& d) { return d.statusIsProblem; }));
    EXPECT_FALSE(f.Shown().needle);
    EXPECT_EQ(f.Shown().level, 0.0f);
}

}  // namespace
}  // namespace kelwise
