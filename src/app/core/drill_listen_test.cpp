// Drills that listen, end to end: the drill's own playback (or a learner rendered on its beats)
// as the microphone, matched and judged step by step.

#include "app/core/drill_listen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/drill_export.h"
#include "listening/latency_calibration.h"
#include "listening/strum_analyser.h"
#include "listening/strum_render.h"
#include "listening/wav_reader.h"
#include "playback/groove.h"
#include "playback/midi_message.h"
#include "playback/offline_player.h"
#include "playback/playback_timing.h"
#include "playback/random_source.h"
#include "playback/synth_render.h"
#include "playback/tempo.h"
#include "practice/user_settings.h"
#include "storage/item_tree.h"

namespace kelwise {
namespace {

// Finger training of a four-string major seventh chord at five positions (no note of it doubles
// another, so every string's fault can be heard).
constexpr std::string_view kLink =
    "ChordDrill@1Name=maj7;Chord=0-110-;Finger=2-341-;Root=4;MaxAtoms=5;";
constexpr std::uint64_t kSeed = 1;
constexpr int kRate = 44100;
constexpr std::uint32_t kStrumChannel = 0;

// A new profile without double time, so that each chord is asked once per bar.
struct Profile : TDataItem {
    Profile() {
        for (int slot = 0; slot < kPatternSlots; ++slot) {
            SetBool(DoubleTimeVariable(slot), false);
        }
    }
};

std::int64_t Ns(double seconds) {
    return static_cast<std::int64_t>(seconds * static_cast<double>(kNsPerSecond));
}

// Rendered by the built-in synthesizer and mixed to one channel, as a microphone records.
WavAudio Rendered(std::vector<TimedMessage> messages) {
    std::stable_sort(messages.begin(), messages.end(),
                     [](const TimedMessage& a, const TimedMessage& b) { return a.time < b.time; });
    RenderedAudio rendered;
    std::string reason;
    EXPECT_TRUE(RenderMessages(messages, RenderOptions{}, rendered, reason)) << reason;
    WavAudio audio;
    audio.sampleRate = rendered.sampleRate;
    audio.channels = 1;
    audio.samples = MonoOf(rendered);
    return audio;
}

// The guitar of the drill's own playback (its strummed chord; the drums and the bass stay in
// the learner's headphones), as a microphone started at the first count-in click hears it.
WavAudio GuitarPart(const std::vector<TimedMessage>& played, std::int64_t firstClick) {
    std::vector<TimedMessage> guitar;
    for (const TimedMessage& m : played) {
        if ((m.word & 0x0F) == kStrumChannel) {
            guitar.push_back({std::max<std::int64_t>(0, m.time - firstClick), m.word});
        }
    }
    return Rendered(std::move(guitar));
}

int NoteOf(std::uint32_t word) {
    return static_cast<int>((word >> 8) & 0x7F);
}

struct Drill {
    DrillTimeline timeline;
    PlayedDrill played;
};

Drill PlayedAndTimed(const TDataItem& profile) {
    Drill drill;
    std::string error;
    EXPECT_TRUE(PlayDrillOffline(kLink, profile, kSeed, drill.played, error)) << error;
    EXPECT_TRUE(DrillTimelineOf(kLink, profile, kSeed, drill.timeline, error)) << error;
    return drill;
}

ListenedDrill Listen(const TDataItem& profile, const WavAudio& input, double offset = 0.0) {
    ListenedDrill listened;
    std::string error;
    EXPECT_TRUE(ListenToDrill(kLink, profile, kSeed, input, offset, listened, error)) << error;
    return listened;
}

// Every step that asks to play falls on a beat where the playback strums exactly its chord: for
// single questions every step, for question/answer drills the answers only, for progressions
// every chord of every time round, each round at its tempo.
TEST(DrillListen, StepsFallOnTheBeatsThePlaybackStrumsTheirChords) {
    struct Case {
        std::string link;
        bool doubleTime;
        std::size_t steps;  // 0: not checked
        int kind;
    };
    const Case cases[] = {
        {std::string(kLink), false, 5, 1},
        {std::string(kLink), true, 5, 1},
        {"ChordDrillX@3Name=maj;Chord=-02220;Finger=-01230;Root=1;,"
         "Name=m;Chord=-02210;Finger=-02310;Root=1;",
         false, 0, 2},
        {"Progression@Chords=ii7 V7 Imaj7;Key=Bb;Beats=4;MM=60;MMEnd=70;MMStep=5;", false, 9, 1},
    };
    for (const Case& c : cases) {
        Profile profile;
        for (int slot = 0; slot < kPatternSlots; ++slot) {
            profile.SetBool(DoubleTimeVariable(slot), c.doubleTime);
        }
        PlayedDrill played;
        DrillTimeline timeline;
        std::string error;
        ASSERT_TRUE(PlayDrillOffline(c.link, profile, kSeed, played, error)) << error;
        ASSERT_TRUE(DrillTimelineOf(c.link, profile, kSeed, timeline, error)) << error;
        ASSERT_FALSE(timeline.steps.empty()) << c.link;
        if (c.steps > 0) {
            EXPECT_EQ(timeline.steps.size(), c.steps) << c.link;
        }
        const std::int64_t firstClick = Ns(timeline.firstClickSeconds);
        for (const ExpectedStep& step : timeline.steps) {
            EXPECT_EQ(step.kind, c.kind) << c.link;
            // The playback strums within the first tenth of the beat's first sub-beat.
            const std::int64_t beat = firstClick + Ns(step.seconds);
            std::vector<int> struck;
            for (const TimedMessage& m : played.messages) {
                const bool noteOn = (m.word & 0xF0) == 0x90 && ((m.word >> 16) & 0x7F) != 0;
                if (noteOn && (m.word & 0x0F) == kStrumChannel && m.time >= beat &&
                    m.time <= beat + Ns(0.05)) {
                    struck.push_back(NoteOf(m.word));
                }
            }
            std::vector<int> expected;
            for (int note : step.chord.note) {
                if (note != kNoNote) {
                    expected.push_back(note);
                }
            }
            std::sort(struck.begin(), struck.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(struck, expected) << c.link << " step " << step.number;
        }
        if (c.link.starts_with("Progression")) {
            EXPECT_EQ(timeline.steps.front().tempo, 60);
            EXPECT_EQ(timeline.steps.back().tempo, 70);
        }
    }
}

TEST(DrillListen, TheDrillsOwnPlaybackScoresFullAndSuggestsEasy) {
    const Profile profile;
    const Drill drill = PlayedAndTimed(profile);
    const ListenedDrill listened =
        Listen(profile, GuitarPart(drill.played.messages, Ns(drill.timeline.firstClickSeconds)));
    for (std::size_t i = 0; i < listened.verdicts.size(); ++i) {
        EXPECT_TRUE(listened.verdicts[i].accepted)
            << StepLine(listened.timeline.steps[i], listened.verdicts[i]);
    }
    EXPECT_EQ(listened.score.right, 5);
    EXPECT_EQ(listened.score.asked, 5);
    EXPECT_EQ(listened.score.Percent(), 100);
    EXPECT_EQ(listened.score.suggestedRating, suggested_rating::kEasy);
    EXPECT_EQ(ScoreLine(listened.score).rfind("score: right=5 of=5 mean_ms=", 0), 0u);
}

// Three strums made faulty in the playback itself: a string muted, another muted, that one a
// fret high. Each gives a red verdict on that string; the others stay right.
TEST(DrillListen, FaultyStrumsAreRedOnTheirStrings) {
    const Profile profile;
    Drill drill = PlayedAndTimed(profile);
    struct Fault {
        std::size_t step;
        int string;
        int shift;  // 0: muted
    };
    const Fault faults[] = {{0, 4, 0}, {2, 3, 0}, {4, 3, +1}};
    const std::int64_t firstClick = Ns(drill.timeline.firstClickSeconds);
    const auto& steps = drill.timeline.steps;
    for (const Fault& fault : faults) {
        const ExpectedStep& step = steps[fault.step];
        const int note = step.chord.note[static_cast<std::size_t>(fault.string)];
        const std::int64_t from = firstClick + Ns(step.seconds) - Ns(0.01);
        const std::int64_t to = fault.step + 1 < steps.size()
                                    ? firstClick + Ns(steps[fault.step + 1].seconds) - Ns(0.01)
                                    : INT64_MAX;
        auto& messages = drill.played.messages;
        for (auto it = messages.begin(); it != messages.end();) {
            const bool noteOn = (it->word & 0xF0) == 0x90;
            const bool inStep = it->time >= from && it->time < to;
            if (noteOn && inStep && (it->word & 0x0F) == kStrumChannel &&
                NoteOf(it->word) == note) {
                if (fault.shift == 0) {
                    it = messages.erase(it);
                    continue;
                }
                it->word =
                    (it->word & ~0x7F00u) | (static_cast<std::uint32_t>(note + fault.shift) << 8);
            }
            ++it;
        }
    }
    const ListenedDrill listened = Listen(profile, GuitarPart(drill.played.messages, firstClick));
    ASSERT_EQ(listened.verdicts.size(), 5u);
    for (const Fault& fault : faults) {
        const StepVerdict& verdict = listened.verdicts[fault.step];
        const std::string line = StepLine(listened.timeline.steps[fault.step], verdict);
        EXPECT_TRUE(verdict.heard) << line;
        EXPECT_FALSE(verdict.accepted) << line;
        EXPECT_EQ(verdict.chord.blamedString, fault.string) << line;
        EXPECT_EQ(verdict.chord.strings[static_cast<std::size_t>(fault.string)].state,
                  StringState::Missing)
            << line;
    }
    EXPECT_TRUE(listened.verdicts[1].accepted);
    EXPECT_TRUE(listened.verdicts[3].accepted);
    EXPECT_EQ(listened.score.right, 2);
    EXPECT_EQ(listened.score.wrongStrings.front(), 3);  // twice wrong
    EXPECT_NE(listened.score.suggestedRating, suggested_rating::kEasy);
}

// The learner, rendered: the step's chord strummed on its beat.
std::vector<std::pair<std::int64_t, Strum>> LearnerOn(const DrillTimeline& timeline,
                                                      std::int64_t late) {
    std::vector<std::pair<std::int64_t, Strum>> strums;
    for (const ExpectedStep& step : timeline.steps) {
        Strum strum;
        strum.notes = step.chord.note;
        strums.emplace_back(Ns(step.seconds) + late, strum);
    }
    return strums;
}

std::vector<double> StrumTimes(const WavAudio& audio) {
    StrumAnalyser analyser(audio.sampleRate);
    std::vector<StrumEvent> events(64);
    std::vector<double> times;
    std::vector<float> samples = audio.samples;
    samples.resize(samples.size() + kRate / 2, 0.0f);
    const std::size_t found = analyser.Feed(samples, events);
    for (std::size_t i = 0; i < found; ++i) {
        times.push_back(static_cast<double>(events[i].onset) / audio.sampleRate);
    }
    return times;
}

// An input 80 ms late: the calibration measures it from eight clicks strummed along, and with it
// the drill's timing comes out as played (on the beat) within 5 ms.
TEST(DrillListen, CalibrationTakesAnInputDelayOutOfTheTiming) {
    constexpr std::int64_t kDelay = 80'000'000;
    std::vector<double> clicks;
    std::vector<std::pair<std::int64_t, Strum>> along;
    for (int i = 0; i < kCalibrationClicks; ++i) {
        clicks.push_back(0.5 + 0.75 * i);
        Strum strum;
        strum.notes = {kNoNote, 64, 61, 57, 52, 45, kNoNote};
        along.emplace_back(Ns(clicks.back()) + kDelay, strum);
    }
    const std::optional<double> offset =
        CalibrationOffset(clicks, StrumTimes(Rendered(StrumMessages(along))));
    ASSERT_TRUE(offset.has_value());
    EXPECT_NEAR(*offset, 0.080, 0.030);

    const Profile profile;
    const Drill drill = PlayedAndTimed(profile);
    const WavAudio late = Rendered(StrumMessages(LearnerOn(drill.timeline, kDelay)));
    const ListenedDrill calibrated = Listen(profile, late, *offset);
    EXPECT_EQ(calibrated.score.right, 5);
    EXPECT_NEAR(calibrated.score.meanMs, 0.0, 5.0);
    const ListenedDrill uncalibrated = Listen(profile, late, 0.0);
    EXPECT_NEAR(uncalibrated.score.meanMs, calibrated.score.meanMs + 1000.0 * *offset, 0.5);
}

TEST(DrillListen, SilenceAndAnInputThatStopsAreNotHeard) {
    const Profile profile;
    const Drill drill = PlayedAndTimed(profile);

    WavAudio silence;
    silence.sampleRate = kRate;
    silence.samples.assign(static_cast<std::size_t>(drill.timeline.endSeconds * kRate), 0.0f);
    const ListenedDrill nothing = Listen(profile, silence);
    EXPECT_EQ(nothing.score.right, 0);
    EXPECT_EQ(nothing.score.heard, 0);
    EXPECT_EQ(nothing.score.suggestedRating, suggested_rating::kHard);
    for (std::size_t i = 0; i < nothing.verdicts.size(); ++i) {
        EXPECT_EQ(StepLine(nothing.timeline.steps[i], nothing.verdicts[i]).find(": not heard"),
                  StepLine(nothing.timeline.steps[i], nothing.verdicts[i]).size() - 11);
    }

    // The input goes away between the third and the fourth chord.
    WavAudio stopped = Rendered(StrumMessages(LearnerOn(drill.timeline, 0)));
    const auto& steps = drill.timeline.steps;
    const double cut = (steps[2].seconds + steps[3].seconds) / 2;
    stopped.samples.resize(static_cast<std::size_t>(cut * kRate));
    const ListenedDrill half = Listen(profile, stopped);
    EXPECT_EQ(half.score.right, 3);
    EXPECT_FALSE(half.verdicts[3].heard);
    EXPECT_FALSE(half.verdicts[4].heard);
}

// Seven questions: a round of four, then three more at the tempo it earned.
constexpr std::string_view kFollowLink =
    "ChordDrill@1Name=maj7;Chord=0-110-;Finger=2-341-;Root=4;MaxAtoms=7;";

// A progression follows by its time rounds and its own rise, up to its end tempo; any other
// drill by rounds of its chord list, at least four steps, 5 at a time over the slider's range.
TEST(DrillListen, TheTempoFollowsByTimeRoundsAndTheRiseOfAProgression) {
    const TDAXDrill none;
    struct Case {
        std::string link;
        int startTempo;
        int stepsAsked;
        FollowRule rule;
    };
    const Case cases[] = {
        {"Progression@Chords=ii7 V7 Imaj7;Key=Bb;Beats=4;MM=60;MMEnd=70;MMStep=5;",
         60,
         9,
         {3, 5, kTempoLow, 70}},
        {"Progression@Chords=ii7 V7 Imaj7;Key=Bb;MM=60;MMEnd=90;MMStep=10;",
         60,
         12,
         {3, 10, kTempoLow, 90}},
        // No rise: one round of the whole run, the default step, the slider's top.
        {"Progression@Chords=ii7 V7 Imaj7;Key=Bb;MM=80;", 80, 6, {6, 5, kTempoLow, kTempoHigh}},
        {std::string(kLink), 90, 5, {4, 5, kTempoLow, kTempoHigh}},
    };
    for (const Case& c : cases) {
        const FollowRule rule = FollowRuleOf(c.link, none, c.startTempo, c.stepsAsked);
        EXPECT_EQ(rule.roundSteps, c.rule.roundSteps) << c.link;
        EXPECT_EQ(rule.step, c.rule.step) << c.link;
        EXPECT_EQ(rule.low, c.rule.low) << c.link;
        EXPECT_EQ(rule.high, c.rule.high) << c.link;
    }
}

// The drill's own guitar with the tempo set to `tempo` at `seconds` after the first click, as
// a learner followed by the program plays it.
WavAudio PlayedWithTempoChange(const TDataItem& profile, double seconds, int tempo) {
    PreparedDrill prepared;
    std::string error;
    EXPECT_TRUE(PrepareDrillOffline(kFollowLink, profile, kSeed, prepared, error)) << error;
    BeatClock& clock = *prepared.clock;
    HoldFollowedTempo(clock);
    const StepPlanner planner(prepared.drill, clock, prepared.played.tempo,
                              prepared.played.countInBeats, "");
    const std::int64_t firstClick = Ns(planner.Plan().firstClickSeconds);
    clock.SetTempo(prepared.played.tempo);
    clock.Reset();
    clock.LoadCurrentNotes();
    clock.MarkAllPatchesDirty();
    SeededRandom playing(kSeed + 1);
    OfflinePlayer player(clock, nullptr, playing);
    player.At(firstClick + Ns(seconds), [&clock, tempo] { clock.SetTempo(tempo); });
    return GuitarPart(player.Play(prepared.played.countInBeats), firstClick);
}

// The tempo follows the player: a first round all right rises by the step from the moment its
// last step settles, and the steps after are judged at the tempo the playback then plays; a
// silent round falls.
TEST(DrillListen, AFollowedTempoRisesAfterARightRoundAndTheStepsAfterAreJudgedAtIt) {
    const Profile profile;
    PreparedDrill prepared;
    std::string error;
    ASSERT_TRUE(PrepareDrillOffline(kFollowLink, profile, kSeed, prepared, error)) << error;
    const int tempo = prepared.played.tempo;
    const DrillTimeline planned =
        StepPlanner(prepared.drill, *prepared.clock, tempo, prepared.played.countInBeats, "")
            .Plan();
    ASSERT_EQ(planned.steps.size(), 7u);
    const FollowRule rule = FollowRuleOf(kFollowLink, prepared.drill, tempo, 7);
    ASSERT_EQ(rule.roundSteps, 4);
    ASSERT_EQ(rule.step, 5);
    const ExpectedStep& last = planned.steps[3];
    // The round's last strum has been reported: half a beat and the analysis after its beat.
    const double change =
        last.seconds + 0.5 * last.beatSeconds + StrumAnalyser::kReportedWithinSeconds;

    const WavAudio faster = PlayedWithTempoChange(profile, change, tempo + 5);
    ListenedDrill followed;
    ASSERT_TRUE(ListenToDrill(kFollowLink, profile, kSeed, faster, 0.0, followed, error, true))
        << error;
    ASSERT_EQ(followed.tempoChanges.size(), 1u);
    EXPECT_EQ(followed.tempoChanges[0].afterStep, 4);
    EXPECT_NEAR(followed.tempoChanges[0].seconds, change, 1e-9);
    EXPECT_EQ(followed.tempoChanges[0].from, tempo);
    EXPECT_EQ(followed.tempoChanges[0].to, tempo + 5);
    ASSERT_EQ(followed.verdicts.size(), 7u);
    for (std::size_t i = 0; i < followed.verdicts.size(); ++i) {
        const std::string line = StepLine(followed.timeline.steps[i], followed.verdicts[i]);
        EXPECT_TRUE(followed.verdicts[i].accepted) << line;
        EXPECT_LT(std::abs(followed.verdicts[i].timingMs), 40.0) << line;
    }
    EXPECT_EQ(followed.timeline.steps[4].tempo, tempo + 5);
    EXPECT_LT(followed.timeline.steps[6].seconds, planned.steps[6].seconds);

    // Judged at the start tempo throughout, the steps after the change miss their strums.
    ListenedDrill fixed;
    ASSERT_TRUE(ListenToDrill(kFollowLink, profile, kSeed, faster, 0.0, fixed, error));
    EXPECT_FALSE(fixed.verdicts[6].heard);
    EXPECT_LT(fixed.score.right, followed.score.right);

    // Nothing played: the first round falls by the step, the rest plays at that tempo.
    WavAudio silence;
    silence.sampleRate = kRate;
    silence.samples.assign(static_cast<std::size_t>(planned.endSeconds * kRate), 0.0f);
    ListenedDrill silent;
    ASSERT_TRUE(ListenToDrill(kFollowLink, profile, kSeed, silence, 0.0, silent, error, true));
    ASSERT_EQ(silent.tempoChanges.size(), 1u);
    EXPECT_EQ(silent.tempoChanges[0].to, tempo - 5);
    EXPECT_EQ(silent.score.right, 0);
}

TEST(DrillListen, ALinkThatStartsNoDrillIsRefused) {
    ListenedDrill listened;
    std::string error;
    EXPECT_FALSE(
        ListenToDrill("ChordDrill@x", TDataItem(), kSeed, WavAudio{}, 0.0, listened, error));
    EXPECT_NE(error.find("not a drill link"), std::string::npos);
}

}  // namespace
}  // namespace kelwise
