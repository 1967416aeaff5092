// Drills that listen, in the core: a fake input fed with strums rendered by the built-in
// synthesizer, the playback thread in lockstep with the virtual time.
#include "app/core/drill_listening.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/core/drill_test_support.h"
#include "app/core/listening_test_support.h"
#include "listening/latency_calibration.h"
#include "music/mark_descriptor.h"
#include "playback/tempo.h"
#include "practice/practice_log.h"
#include "practice/skill_records.h"
#include "practice/user_settings.h"
#include "views/guitar.h"

namespace kelwise {
namespace {

using testing::DrillHarness;
using testing::Guitarist;

constexpr std::int64_t kMs = 1'000'000;

struct ListeningFixture {
    explicit ListeningFixture(const char* name)
        : folder(name), h(folder.Path()), guitarist(h.base.audioInput, h.context.listener) {
        h.Start();
        link = h.HundredLink("ChordDrill@1");
        TDAXChord chord;
        chord.FromText(std::string_view(link).substr(12));
        key = "1" + chord.FretString();
    }
    ~ListeningFixture() { h.Close(); }

    std::int64_t NowNs() { return h.base.scheduler.TickMs() * kMs; }
    DrillRunner& Runner() { return h.Runner(); }
    const DrillListening& Listening() { return h.Runner().Listening(); }

    // Virtual time passes with the guitarist's sound fed as it goes.
    void Pass(std::int64_t ms) {
        for (std::int64_t t = 0; t < ms; t += 20) {
            h.Advance(20);
            guitarist.FeedTo(NowNs());
        }
    }

    // A quick finger-training drill with listening on, past its count-in: the steps it listens
    // for are known. This session's calibration is done (cancelled: no offset).
    void LaunchListening(int tempo = 200) {
        Set(h.User(), setting::kListen, true);
        SetItemTempo(h.User(), key, tempo);
        h.User().SetDoubleTime(0, false);
        Runner().ApplyProfile();
        Runner().Recalibrate();
        Runner().Calibration().Cancel();
        h.core.ViewerLinkClick(ViewerId::Hundred, link);
        h.Advance(1);
        ASSERT_TRUE(Runner().Running());
        ASSERT_TRUE(guitarist.Begin(NowNs()));
        for (int ms = 0; ms < 5000 && !Listening().Matching(); ms += 20) {
            Pass(20);
        }
        ASSERT_TRUE(Listening().Matching());
        ASSERT_GE(Listening().Steps().size(), 8u);
    }

    // Plays until the drill ends by itself; `each` after every 20 ms.
    void PlayToTheEnd(const std::function<void()>& each = {}) {
        for (int ms = 0; ms < 120000 && Runner().Running(); ms += 20) {
            Pass(20);
            if (each) {
                each();
            }
        }
        ASSERT_FALSE(Runner().Running());
    }

    std::int64_t StepNs(const ExpectedStep& step) {
        return Listening().FirstClickNs() + static_cast<std::int64_t>(step.seconds * 1e9);
    }

    // The guitarist strums steps [from, to) right, on the beats the run now listens for.
    void StrumSteps(std::size_t from, std::size_t to) {
        const std::vector<ExpectedStep>& steps = Listening().Steps();
        std::vector<std::pair<std::int64_t, Strum>> strums;
        for (std::size_t i = from; i < std::min(to, steps.size()); ++i) {
            Strum strum;
            strum.notes = steps[i].chord.note;
            strums.emplace_back(StepNs(steps[i]), strum);
        }
        guitarist.Play(strums);
    }

    // Every step heard on the beat the playback played it on.
    void ExpectHeardOnTheBeats() {
        const std::vector<StepVerdict>& verdicts = Listening().Verdicts();
        int accepted = 0;
        for (std::size_t i = 0; i < verdicts.size(); ++i) {
            EXPECT_TRUE(verdicts[i].heard) << i;
            EXPECT_LT(std::abs(verdicts[i].timingMs), 40.0) << i;
            accepted += verdicts[i].accepted ? 1 : 0;
        }
        EXPECT_GE(accepted, static_cast<int>(verdicts.size()) * 8 / 10);
    }

    ScratchFolder folder;
    DrillHarness h;
    Guitarist guitarist;
    std::string link;
    std::string key;
};

TEST(DrillListening, TheSwitchIsOfferedOnlyWhereThereIsAnInputToListenTo) {
    ScratchFolder folder("kelwise-listen-switch");
    DrillHarness h(folder.Path());
    h.Start();
    struct Case {
        std::vector<std::string> devices;
        std::string stored;
        bool shown;
    };
    const Case cases[] = {
        {{"Test: microphone"}, "", true},
        {{"Test: microphone"}, "Test: microphone", true},
        {{}, "", false},                                             // no device at all
        {{"Test: microphone"}, std::string(kNoInputDevice), false},  // listening turned off
    };
    for (const Case& c : cases) {
        h.base.audioInput.SetDevices(c.devices);
        Set(h.User(), setting::kInputDevice, c.stored);
        h.Runner().ApplyProfile();
        EXPECT_EQ(h.Runner().Panel().ListenShown, c.shown) << c.devices.size() << " " << c.stored;
    }
    // The switch itself is stored with the profile.
    h.Runner().cbListenClick(true);
    EXPECT_TRUE(Get(h.User(), setting::kListen));
    h.Close();
}

TEST(DrillListening, InputOffsetsAreStoredPerDevice) {
    TDataItem profile;
    EXPECT_FALSE(StoredInputOffset(profile, "").has_value());
    StoreInputOffset(profile, "", 80);
    StoreInputOffset(profile, "ALSA: USB\tinterface", 35);
    StoreInputOffset(profile, "", 82);
    EXPECT_EQ(StoredInputOffset(profile, ""), 82);
    EXPECT_EQ(StoredInputOffset(profile, "ALSA: USB\tinterface"), 35);
    EXPECT_FALSE(StoredInputOffset(profile, "PulseAudio: other").has_value());
    // A damaged line is skipped, the others still read.
    Set(profile, setting::kInputOffsets, "x\tA\n12\tB\nno tab\n");
    EXPECT_FALSE(StoredInputOffset(profile, "A").has_value());
    EXPECT_EQ(StoredInputOffset(profile, "B"), 12);
}

// The default input's value goes with the device it opened; a value stored under the choice
// alone (as earlier versions did) still reads until that device is calibrated.
TEST(DrillListening, TheDefaultInputsOffsetIsKeptForTheDeviceItOpened) {
    TDataItem profile;
    StoreInputOffset(profile, "", 40);  // an older profile's default input
    struct Case {
        std::string chosen;
        std::string opened;
        std::optional<int> offset;
    };
    const auto expect = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            EXPECT_EQ(InputOffsetFor(profile, c.chosen, c.opened), c.offset)
                << "'" << c.chosen << "' '" << c.opened << "'";
        }
    };
    expect({{"", "", 40}, {"", "ALSA: USB", 40}, {"ALSA: USB", "ALSA: USB", std::nullopt}});
    StoreInputOffsetFor(profile, "", "ALSA: USB", 90);
    StoreInputOffsetFor(profile, "", "", 45);  // the device opened unknown: by the choice
    expect({
        {"", "ALSA: USB", 90},
        {"ALSA: USB", "ALSA: USB", 90},  // chosen by name later: the same device
        {"", "Pulse: headset", 45},      // the default now stands for another device
        {"", "", 45},
    });
}

TEST(DrillListening, RightStrumsTurnGreenAMutedStringRedAndTheScoreComesOnTheRatingPage) {
    ListeningFixture f("kelwise-listen-right");
    f.LaunchListening();
    const std::vector<ExpectedStep> steps = f.Listening().Steps();
    // Every step strummed on its beat; the fourth with its lowest string muted (a higher one
    // may double a lower note, which the ear cannot tell from its octave).
    constexpr std::size_t kFaulty = 3;
    int mutedString = 0;
    std::vector<std::pair<std::int64_t, Strum>> strums;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Strum strum;
        strum.notes = steps[i].chord.note;
        if (i == kFaulty) {
            for (int s = 6; s >= 1 && mutedString == 0; --s) {
                if (strum.notes[static_cast<std::size_t>(s)] != kNoNote) {
                    mutedString = s;
                    strum.notes[static_cast<std::size_t>(s)] = kNoNote;
                }
            }
        }
        strums.emplace_back(f.StepNs(steps[i]), strum);
    }
    f.guitarist.Play(strums);

    // The verdicts show on the fretboard while their chord is on screen.
    const TVGuitar& guitar = f.h.core.Guitar();
    const auto fillAt = [&](const ExpectedStep& step, int s) {
        const int fret = step.chord.note[static_cast<std::size_t>(s)] -
                         step.chord.openNote[static_cast<std::size_t>(s)];
        return MarkDescriptor::Unpack(guitar.GetMarkz(s, fret)).fillColour;
    };
    const auto firstPlayed = [](const ExpectedChord& chord) {
        int s = 1;
        while (s < 6 && chord.note[static_cast<std::size_t>(s)] == kNoNote) {
            ++s;
        }
        return s;
    };
    int greenFill = -1;
    int redFill = -1;
    f.PlayToTheEnd([&] {
        const std::vector<StepVerdict>& verdicts = f.Listening().Verdicts();
        if (greenFill < 0 && verdicts[1].heard) {
            greenFill = fillAt(steps[1], firstPlayed(steps[1].chord));
        }
        if (redFill < 0 && verdicts[kFaulty].heard) {
            redFill = fillAt(steps[kFaulty], mutedString);
        }
    });
    EXPECT_EQ(f.guitarist.Missed(), 0u);
    EXPECT_EQ(greenFill, fill::kGreen);
    EXPECT_EQ(redFill, fill::kRed);

    // Every strum is heard on its beat; the muted string is found. The analysis may miss a
    // quiet string of a right chord now and then, never more than a few times in a run.
    const std::vector<StepVerdict>& verdicts = f.Listening().Verdicts();
    int rightAccepted = 0;
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        EXPECT_TRUE(verdicts[i].heard) << i;
        EXPECT_LT(std::abs(verdicts[i].timingMs), 40.0) << i;
        rightAccepted += i != kFaulty && verdicts[i].accepted ? 1 : 0;
    }
    EXPECT_FALSE(verdicts[kFaulty].accepted);
    EXPECT_EQ(verdicts[kFaulty].chord.strings[static_cast<std::size_t>(mutedString)].state,
              StringState::Missing);
    EXPECT_GE(rightAccepted, static_cast<int>(verdicts.size()) * 9 / 10);

    const DrillScore score = f.Listening().Score();
    EXPECT_EQ(score.asked, static_cast<int>(steps.size()));
    EXPECT_EQ(score.right, rightAccepted);
    EXPECT_NE(std::find(score.wrongStrings.begin(), score.wrongStrings.end(), mutedString),
              score.wrongStrings.end());
    ASSERT_TRUE(f.Runner().RatingShown());
    const std::string& page = f.h.view.Page(ViewerId::RunDrill).Html();
    EXPECT_NE(page.find("Heard: " + std::to_string(score.right) + " of " +
                        std::to_string(score.asked) + " chords right"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("Most often wrong: string"), std::string::npos);
    // The suggestion is marked; the four choices stay.
    EXPECT_NE(page.find("suggested"), std::string::npos);
    EXPECT_NE(page.find("EVAL:1"), std::string::npos);

    // The practice log keeps the score with the run.
    const PracticeLog log = LoadPracticeLog(f.h.User());
    ASSERT_FALSE(log.Entries().empty());
    ASSERT_TRUE(log.Entries().back().score.has_value());
    EXPECT_EQ(log.Entries().back().score->right, score.right);
    EXPECT_EQ(log.Entries().back().score->asked, score.asked);
}

TEST(DrillListening, SilenceOrAnInputThatGoesAwaySaysNotHeardAndTheDrillPlaysOn) {
    ListeningFixture f("kelwise-listen-silence");
    f.LaunchListening();
    bool saidNotHeard = false;
    bool vanished = false;
    f.PlayToTheEnd([&] {
        saidNotHeard = saidNotHeard || f.Runner().Panel().Heard.ends_with(": not heard");
        if (!vanished && f.Listening().SettledBy(f.NowNs()) >= 3) {
            // Unplugged mid-drill.
            f.h.base.audioInput.Vanish();
            f.guitarist.Stop();
            vanished = true;
        }
    });
    EXPECT_TRUE(vanished);
    EXPECT_TRUE(saidNotHeard);
    const DrillScore score = f.Listening().Score();
    EXPECT_EQ(score.right, 0);
    EXPECT_EQ(score.heard, 0);
    EXPECT_GT(score.asked, 0);
    // The rating page as usual, with the score of nothing heard.
    ASSERT_TRUE(f.Runner().RatingShown());
    const std::string& page = f.h.view.Page(ViewerId::RunDrill).Html();
    EXPECT_NE(page.find("Heard: 0 of "), std::string::npos);
    EXPECT_NE(page.find("This finger training drill was..."), std::string::npos);
    EXPECT_TRUE(f.Runner().KeyDown(DrillRunner::Key::Digit3));
    EXPECT_FALSE(f.Runner().RatingShown());
}

// The tempo follows the player: a round of right strums earns the step on the slider, and the
// strums after each change, on the beats the playback then plays, are heard on time.
TEST(DrillListening, AFollowedTempoRisesAfterRightRoundsAndTheStepsAfterAreHeardOnTheirBeats) {
    ListeningFixture f("kelwise-listen-follow");
    Set(f.h.User(), setting::kFollowTempo, true);
    constexpr int kStart = 150;
    f.LaunchListening(kStart);
    EXPECT_TRUE(f.Runner().Panel().FollowTempo);
    EXPECT_EQ(f.Runner().Panel().MM, kStart);
    // Rounds of four steps (the drill has a single chord).
    constexpr std::size_t kRound = 4;
    const std::size_t count = f.Listening().Steps().size();
    std::size_t played = kRound;
    f.StrumSteps(0, played);
    // Each round is strummed once the one before has settled and the runner, its last strum
    // analysed, has set the tempo it earned (well before the next beat).
    std::int64_t settledAt = 0;
    std::vector<int> tempos{kStart};
    f.PlayToTheEnd([&] {
        if (f.Runner().Panel().MM != tempos.back()) {
            tempos.push_back(f.Runner().Panel().MM);
        }
        if (played >= count || f.Listening().SettledBy(f.NowNs()) < static_cast<int>(played)) {
            return;
        }
        if (settledAt == 0) {
            settledAt = f.NowNs();
        } else if (f.NowNs() - settledAt > 700 * kMs) {
            f.StrumSteps(played, played + kRound);
            played += kRound;
            settledAt = 0;
        }
    });
    EXPECT_EQ(f.guitarist.Missed(), 0u);
    f.ExpectHeardOnTheBeats();
    // Each round's verdicts moved the tempo by the rule, from the step after it on: the slider
    // showed it and the steps were listened for at it. (A round may miss a quiet string now and
    // then and keep its tempo.)
    const std::vector<StepVerdict>& verdicts = f.Listening().Verdicts();
    const std::vector<ExpectedStep>& steps = f.Listening().Steps();
    int tempo = kStart;
    std::vector<int> expected{kStart};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].tempo, tempo) << "step " << i;
        if (i % kRound == kRound - 1 && i + 1 < steps.size()) {
            const std::vector<StepVerdict> round(
                verdicts.begin() + static_cast<long>(i + 1 - kRound),
                verdicts.begin() + static_cast<long>(i + 1));
            const int next = FollowTempo(tempo, ScoreDrill(round), 5, kTempoLow, kTempoHigh);
            if (next != tempo) {
                expected.push_back(next);
            }
            tempo = next;
        }
    }
    EXPECT_EQ(tempos, expected);
    EXPECT_GE(tempos.size(), 2u);
}

// The learner moves the tempo mid-run: the steps after are listened for at the new tempo.
TEST(DrillListening, ATempoMovedByTheLearnerMovesTheStepsStillToCome) {
    ListeningFixture f("kelwise-listen-slider");
    f.LaunchListening(150);
    const std::vector<ExpectedStep> planned = f.Listening().Steps();
    f.StrumSteps(0, 2);
    bool moved = false;
    f.PlayToTheEnd([&] {
        if (!moved && f.Listening().SettledBy(f.NowNs()) >= 2) {
            f.Runner().MMClick(120);
            f.StrumSteps(2, planned.size());
            moved = true;
        }
    });
    ASSERT_TRUE(moved);
    EXPECT_GT(f.Listening().Steps().back().seconds, planned.back().seconds + 1.0);
    EXPECT_EQ(f.Listening().Steps().back().tempo, 120);
    f.ExpectHeardOnTheBeats();
}

// Strums `delayMs` after each of the calibration's clicks, which start when it does.
std::vector<std::pair<std::int64_t, Strum>> StrumsAfterClicks(std::int64_t startNs, int delayMs,
                                                              const ExpectedChord& chord) {
    std::vector<std::pair<std::int64_t, Strum>> strums;
    for (int i = 0; i < kCalibrationClicks; ++i) {
        Strum strum;
        strum.notes = chord.note;
        strums.emplace_back(
            startNs + (InputCalibration::kOpenMs + i * InputCalibration::kClickMs + delayMs) * kMs,
            strum);
    }
    return strums;
}

TEST(DrillListening, CalibrationMeasuresTheInputsDelayAndStoresItForTheDevice) {
    ListeningFixture f("kelwise-listen-calibrate");
    DrillRunner& runner = f.Runner();
    const std::int64_t start = f.NowNs();
    runner.Recalibrate();
    ASSERT_TRUE(f.guitarist.Begin(f.NowNs()));
    ExpectedChord chord;
    chord.note = {kNoNote, 64, 60, 55, 52, 48, kNoNote};  // C major, open
    f.guitarist.Play(StrumsAfterClicks(start, 80, chord));
    for (int ms = 0; ms < 15000 && runner.Calibration().Running(); ms += 20) {
        f.Pass(20);
    }
    const CalibrationProgress& progress = runner.Calibration().Progress();
    EXPECT_FALSE(progress.running);
    EXPECT_EQ(progress.clicks, kCalibrationClicks);
    EXPECT_TRUE(progress.measured);
    // Stored for the device the default input opened.
    const std::optional<int> stored = StoredInputOffset(f.h.User(), "Test: microphone");
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(StoredInputOffset(f.h.User(), "").has_value());
    EXPECT_NEAR(*stored, 80, 5);
    EXPECT_NE(progress.message.find(std::to_string(*stored) + " ms"), std::string::npos);
    // The clicks went through the ordinary output, one every kClickMs.
    const std::vector<testing::NoteOn> clicks = testing::NoteOns(f.h.base.output, 9);
    ASSERT_EQ(clicks.size(), static_cast<std::size_t>(kCalibrationClicks));
    EXPECT_EQ(clicks[1].ms - clicks[0].ms, InputCalibration::kClickMs);
}

TEST(DrillListening, CalibrationWithoutStrumsKeepsThePreviousValueAndSaysSo) {
    ListeningFixture f("kelwise-listen-calibrate-silent");
    StoreInputOffset(f.h.User(), "", 35);
    f.Runner().Recalibrate();
    ASSERT_TRUE(f.guitarist.Begin(f.NowNs()));
    for (int ms = 0; ms < 15000 && f.Runner().Calibration().Running(); ms += 20) {
        f.Pass(20);
    }
    const CalibrationProgress& progress = f.Runner().Calibration().Progress();
    EXPECT_FALSE(progress.running);
    EXPECT_FALSE(progress.measured);
    EXPECT_EQ(progress.offsetMs, 35);
    EXPECT_NE(progress.message.find("No strums heard"), std::string::npos);
    EXPECT_EQ(StoredInputOffset(f.h.User(), ""), 35);
}

}  // namespace
}  // namespace kelwise
