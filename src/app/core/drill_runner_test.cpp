#include "app/core/drill_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "app/core/drill_launch.h"
#include "app/core/drill_test_support.h"
#include "practice/practice_log.h"
#include "practice/skill_records.h"
#include "practice/user_settings.h"

namespace kelwise {
namespace {

using testing::DrillHarness;
using Key = DrillRunner::Key;

int NoteOnCount(const RecordingOutput& output) {
    int count = 0;
    for (const TimedMessage& m : output.Messages()) {
        count += (m.word & 0xF0) == 0x90 ? 1 : 0;
    }
    return count;
}

// A started program with the finger-training link of the 100 Chords page's first chord.
struct Fixture {
    explicit Fixture(const char* name) : folder(name), h(folder.Path()) {
        h.Start();
        link = h.HundredLink("ChordDrill@1");
        TDAXChord chord;
        chord.FromText(std::string_view(link).substr(12));
        key = "1" + chord.FretString();
    }
    ~Fixture() { h.Close(); }
    void Click(std::string_view target, std::int64_t ms = 10) {
        h.core.ViewerLinkClick(ViewerId::Hundred, target);
        h.Advance(ms);
    }
    ScratchFolder folder;
    DrillHarness h;
    std::string link;
    std::string key;
};

TEST(DrillRunnerCore, CtrlOnADrillLinkShowsTheRatingPageAndPlaysNothing) {
    Fixture f("kelwise-drill");
    ASSERT_FALSE(f.link.empty());
    f.h.base.keys.ctrl = true;
    f.Click(f.link, 3000);
    DrillRunner& runner = f.h.Runner();
    EXPECT_TRUE(runner.RatingShown());
    EXPECT_FALSE(runner.Running());
    EXPECT_TRUE(f.h.view.drillPanelVisible);
    EXPECT_EQ(runner.DrillKey(), f.key);
    EXPECT_EQ(f.h.core.State().DrillChordKeys, f.key.substr(1));
    const std::string& page = f.h.view.Page(ViewerId::RunDrill).Html();
    EXPECT_NE(page.find("This finger training drill was..."), std::string::npos);
    EXPECT_NE(page.find("<img src=\"CHORD?"), std::string::npos);
    for (const char* choice : {"EVAL:1", "EVAL:2", "EVAL:3", "EVAL:4", "\"EVAL:\""}) {
        EXPECT_NE(page.find(choice), std::string::npos) << choice;
    }
    EXPECT_FALSE(runner.Panel().Running);
    EXPECT_FALSE(f.h.context.playback.ThreadAlive());
    EXPECT_EQ(NoteOnCount(f.h.base.output), 0);

    // X closes the page without a rating; the tab pages come back.
    EXPECT_TRUE(runner.KeyDown(Key::X));
    EXPECT_FALSE(runner.RatingShown());
    EXPECT_FALSE(f.h.view.drillPanelVisible);
    EXPECT_EQ(GetSkill(f.h.User(), f.key, f.h.base.scheduler), 0);
}

TEST(DrillRunnerCore, RatingKeysRecordTheRatingAndItsReview) {
    Fixture f("kelwise-drill");
    f.h.base.keys.ctrl = true;
    f.Click(f.link);
    DrillRunner& runner = f.h.Runner();
    // Only 1 to 4, R and X are rating keys.
    EXPECT_FALSE(runner.KeyDown(Key::Other));
    EXPECT_TRUE(runner.RatingShown());

    const double now = f.h.base.scheduler.NowDays();
    EXPECT_TRUE(runner.KeyDown(Key::Digit3));
    EXPECT_FALSE(runner.RatingShown());
    EXPECT_FALSE(f.h.view.drillPanelVisible);
    EXPECT_EQ(GetSkill(f.h.User(), f.key, f.h.base.scheduler), 3);
    EXPECT_NEAR(NextReviewDate(f.h.User(), f.key) - now, 7.0, 1e-6);
    // The group page shows the new level at the drill's link.
    EXPECT_NE(f.h.view.Page(ViewerId::Hundred).Html().find("ChordSkill3"), std::string::npos);

    // Shown again, the page names the stored rating's age under "Easy".
    f.Click(f.link);
    const std::string& page = f.h.view.Page(ViewerId::RunDrill).Html();
    const std::size_t easy = page.find("Easy");
    const std::size_t today = page.find("(TODAY)");
    ASSERT_NE(today, std::string::npos);
    EXPECT_LT(easy, today);
    EXPECT_LT(today, page.find("Mastered"));
}

TEST(DrillRunnerCore, RRepeatsTheDrillAndClosingTheWindowStopsIt) {
    Fixture f("kelwise-drill");
    f.h.base.keys.ctrl = true;
    f.Click(f.link);
    f.h.base.keys.ctrl = false;
    DrillRunner& runner = f.h.Runner();
    EXPECT_TRUE(runner.KeyDown(Key::R));
    f.h.Advance(DrillRunner::kLeadInMs + 500);
    EXPECT_TRUE(runner.Running());
    EXPECT_FALSE(runner.RatingShown());
    EXPECT_EQ(runner.DrillKey(), f.key);
    // The panel says which question is asked and how long the drill still lasts.
    const std::string questions = " of " + std::to_string(f.h.context.drill.QuestionCount());
    EXPECT_EQ(runner.Panel().Status.find("Question 1" + questions), 0u) << runner.Panel().Status;
    EXPECT_NE(runner.Panel().Status.find(" left"), std::string::npos);
    ASSERT_TRUE(f.h.context.playback.ThreadAlive());
    // The close query stops the thread before the window goes.
    EXPECT_TRUE(f.h.core.FormCloseQuery());
    f.h.Advance(300);
    EXPECT_FALSE(f.h.context.playback.ThreadAlive());
}

TEST(DrillRunnerCore, ARunThatReachesTheRatingPageIsLoggedAndItsRatingFollows) {
    Fixture f("kelwise-drill");
    SetItemTempo(f.h.User(), f.key, 100);
    f.Click(f.link, 500);
    DrillRunner& runner = f.h.Runner();
    ASSERT_TRUE(runner.Running());
    for (int i = 0; i < 300 && !runner.RatingShown(); ++i) {
        f.h.Advance(1000);
    }
    ASSERT_TRUE(runner.RatingShown());
    PracticeLog log = LoadPracticeLog(f.h.User());
    ASSERT_EQ(log.Entries().size(), 1U);
    const PracticeEntry& entry = log.Entries()[0];
    EXPECT_EQ(entry.key, f.key);
    EXPECT_EQ(entry.kind, 1);
    EXPECT_EQ(entry.tempoStart, 100);
    EXPECT_EQ(entry.tempoEnd, 100);
    EXPECT_GT(entry.seconds, 10);
    EXPECT_EQ(entry.rating, 0);
    EXPECT_FALSE(entry.chords.empty());
    EXPECT_NEAR(entry.when, f.h.base.scheduler.NowDays(), 1e-4);

    EXPECT_TRUE(runner.KeyDown(Key::Digit2));
    f.h.Advance(10);
    log = LoadPracticeLog(f.h.User());
    ASSERT_EQ(log.Entries().size(), 1U);
    EXPECT_EQ(log.Entries()[0].rating, 2);

    // Only runs are logged: a rating given without playing adds nothing.
    f.h.base.keys.ctrl = true;
    f.Click(f.link);
    EXPECT_TRUE(runner.KeyDown(Key::Digit3));
    f.h.Advance(10);
    EXPECT_EQ(LoadPracticeLog(f.h.User()).Entries().size(), 1U);
}

// Runs the drill in progress to its rating page.
bool RunToRating(DrillHarness& h) {
    for (int i = 0; i < 400 && !h.Runner().RatingShown(); ++i) {
        h.Advance(1000);
    }
    return h.Runner().RatingShown();
}

TEST(DrillRunnerCore, StartThePlanRunsItsDrillsWithTheirRatingPagesBetween) {
    ScratchFolder folder("kelwise-plan-run");
    {
        DrillHarness h(folder.Path());
        h.Start();
        // A new learner's plan: the first pairs of the hundred.
        const std::string& page = h.view.Page(ViewerId::Hundred).Html();
        ASSERT_NE(page.find("Today</b>"), std::string::npos);
        ASSERT_LT(page.find("Today</b>"), page.find("Short-list"));
        EXPECT_NE(page.find("Start the plan"), std::string::npos);
        // The section's drill links, in order.
        std::vector<std::string> plan;
        std::string_view today = std::string_view(page).substr(0, page.find("Short-list"));
        for (std::string link = testing::FindLink(today, "ChordDrill"); !link.empty();
             link = testing::FindLink(today, "ChordDrill")) {
            plan.push_back(link);
            today.remove_prefix(today.find("href=\"ChordDrill") + 6);
        }
        ASSERT_GE(plan.size(), 2U);

        h.core.ViewerLinkClick(ViewerId::Hundred, "PlanStart");
        h.Advance(DrillRunner::kLeadInMs + 500);
        DrillRunner& runner = h.Runner();
        ASSERT_TRUE(runner.Running());
        EXPECT_EQ(h.core.State().LastDrillLink, plan[0]);
        ASSERT_TRUE(RunToRating(h));
        EXPECT_TRUE(runner.KeyDown(Key::Digit1));
        h.Advance(DrillRunner::kLeadInMs + 500);
        // The rating moved the plan on to its second drill.
        ASSERT_TRUE(runner.Running());
        EXPECT_EQ(h.core.State().LastDrillLink, plan[1]);
        ASSERT_TRUE(RunToRating(h));
        // Leaving a rating page without a rating ends the plan.
        EXPECT_TRUE(runner.KeyDown(Key::Escape));
        h.Advance(DrillRunner::kLeadInMs + 500);
        EXPECT_FALSE(runner.Running());
        EXPECT_FALSE(runner.RatingShown());
        EXPECT_TRUE(h.core.State().PlanQueue.empty());
        h.Close();
    }
    // Both runs are in the log after a restart, the first with its rating.
    DrillHarness again(folder.Path());
    again.Start();
    const PracticeLog log = LoadPracticeLog(again.User());
    ASSERT_EQ(log.Entries().size(), 2U);
    EXPECT_EQ(log.Entries()[0].rating, 1);
    EXPECT_EQ(log.Entries()[1].rating, 0);
    again.Close();
}

TEST(DrillRunnerCore, TheRatingPageCountsItsLastSecondsAndClosesAfterAMinute) {
    Fixture f("kelwise-drill");
    f.h.base.keys.ctrl = true;
    f.Click(f.link);
    const DrillPanelState& panel = f.h.Runner().Panel();
    f.h.Advance(DrillRunner::kRatingTimeoutMs - 16000);
    EXPECT_EQ(panel.Status, "");
    // Every second of the last fifteen is counted, then the page goes.
    std::set<std::string> countdown;
    for (int tick = 0; tick < 200 && f.h.Runner().RatingShown(); ++tick) {
        if (!panel.Status.empty()) {
            countdown.insert(panel.Status.substr(0, panel.Status.find(':')));
        }
        f.h.Advance(100);
    }
    std::set<std::string> seconds;
    for (int n = 1; n <= 15; ++n) {
        seconds.insert("This page closes in " + std::to_string(n) + " s");
    }
    EXPECT_EQ(countdown, seconds);
    EXPECT_EQ(panel.Status, "");
    EXPECT_FALSE(f.h.Runner().RatingShown());
    EXPECT_FALSE(f.h.view.drillPanelVisible);
    EXPECT_EQ(GetSkill(f.h.User(), f.key, f.h.base.scheduler), 0);
}

// Without a sound device the drill runs silently and says why where the user looks: in the drill
// panel and in the Setup tab's sound box. Once the output opens, both are quiet again.
TEST(DrillRunnerCore, ASilentOutputSaysWhyInThePanelAndTheSetupTab) {
    Fixture f("kelwise-drill");
    f.h.base.driver.failWith = "no audio output (tried pulseaudio alsa)";
    f.Click(f.link, 200);
    const DrillRunner& runner = f.h.Runner();
    ASSERT_TRUE(runner.Running());
    const std::string& panel = runner.Panel().SoundProblem;
    EXPECT_EQ(panel.find("No sound: no audio output (tried pulseaudio alsa)."), 0u) << panel;
    EXPECT_NE(panel.find("sound server"), std::string::npos) << panel;
    EXPECT_EQ(f.h.core.Setup().Controls().lbSoundProblem, panel);

    f.h.core.FormKeyDown(Key::Escape);
    f.h.base.driver.failWith.clear();
    f.Click(f.link, 200);
    EXPECT_TRUE(runner.Running());
    EXPECT_EQ(runner.Panel().SoundProblem, "");
    EXPECT_EQ(f.h.core.Setup().Controls().lbSoundProblem, "");
}

TEST(DrillRunnerCore, StopDuringTheLeadInStartsNoThread) {
    Fixture f("kelwise-drill");
    f.Click(f.link, 500);
    DrillRunner& runner = f.h.Runner();
    ASSERT_TRUE(runner.Running());
    EXPECT_TRUE(f.h.view.drillPanelVisible);
    EXPECT_EQ(runner.Strip().Mode(), BeatStrip::kShowReady);
    EXPECT_FALSE(runner.Panel().StopEnabled);
    EXPECT_TRUE(runner.KeyDown(Key::Escape));
    f.h.Advance(3000);
    EXPECT_FALSE(runner.Running());
    EXPECT_FALSE(f.h.context.playback.ThreadAlive());
    EXPECT_FALSE(f.h.view.drillPanelVisible);
    EXPECT_FALSE(runner.RatingShown());
    EXPECT_TRUE(runner.Panel().StopEnabled);
    EXPECT_EQ(NoteOnCount(f.h.base.output), 0);
}

TEST(DrillRunnerCore, RunsAreExclusive) {
    Fixture f("kelwise-drill");
    DrillRunner& runner = f.h.Runner();
    // A kind that is no digit starts nothing and says why.
    f.Click("ChordDrill@xName=maj;Chord=-32010;", 10);
    EXPECT_FALSE(runner.Running());
    ASSERT_EQ(f.h.base.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.h.base.dialogs.messages[0], "'x' is not a valid integer value");

    f.Click(f.link, 2000);
    ASSERT_TRUE(f.h.context.playback.ThreadAlive());
    // A second drill link during the run is ignored.
    const std::string reading = f.h.HundredLink("ChordDrill@2");
    f.Click(reading, 10);
    EXPECT_EQ(runner.DrillKind, 1);
    // The pattern test cannot start either.
    f.h.core.Patterns().DoStart();
    EXPECT_FALSE(f.h.context.beatClock.Lock()->freeRunning);
    // A tab change stops the run and brings the tab pages back.
    f.h.core.ShowTab(kTabArchive);
    f.h.Advance(300);
    EXPECT_FALSE(runner.Running());
    EXPECT_FALSE(f.h.context.playback.ThreadAlive());
    EXPECT_FALSE(f.h.view.drillPanelVisible);
    EXPECT_FALSE(runner.RatingShown());
}

TEST(DrillRunnerCore, VariableTempoMovesAroundTheBaseAndComesBack) {
    Fixture f("kelwise-drill");
    SetItemTempo(f.h.User(), f.key, 60);
    DrillRunner& runner = f.h.Runner();
    runner.cbVarTimeClick(true, false);
    EXPECT_TRUE(Get(f.h.User(), setting::kVariableTempo));
    f.Click(f.link, 100);
    ASSERT_TRUE(runner.Running());
    EXPECT_EQ(runner.Panel().MM, 60);
    EXPECT_TRUE(runner.Panel().HolderRed);
    EXPECT_TRUE(f.h.context.beatClock.Lock()->tempoNotify);

    int previous = runner.Panel().MM;
    for (int i = 0; i < 200; ++i) {
        runner.HandleCommand(CommandCode::TempoPoint, 0);
        const int tempo = runner.Panel().MM;
        ASSERT_GE(tempo, 60);
        ASSERT_LE(tempo, 81);
        ASSERT_GT(std::abs(tempo - previous), 5) << i;
        ASSERT_EQ(f.h.context.beatClock.Lock()->tempo, tempo);
        previous = tempo;
    }
    EXPECT_EQ(runner.BaseTempo(), 60);
    // The stored tempo of the drill stays what the user set.
    EXPECT_EQ(GetItemTempo(f.h.User(), f.key), 60);

    runner.cbVarTimeClick(false, false);
    EXPECT_EQ(runner.Panel().MM, 60);
    EXPECT_EQ(f.h.context.beatClock.Lock()->tempo, 60);
    EXPECT_FALSE(runner.Panel().HolderRed);
    EXPECT_EQ(runner.BaseTempo(), 0);
}

TEST(DrillRunnerCore, FixedTimeHoldsTheMetreAndRotateTempoMovesIt) {
    Fixture f("kelwise-drill");
    DrillRunner& runner = f.h.Runner();
    runner.cbVarTimeClick(false, true);
    EXPECT_TRUE(Get(f.h.User(), setting::kRotateTempo));
    runner.cbDrillTimeChange(2);
    f.h.base.keys.ctrl = true;

    f.Click(f.link + "FixedTime=0;");
    EXPECT_EQ(runner.Panel().DrillTime, 0);
    EXPECT_EQ(Get(f.h.User(), setting::kGrooveSlot), 0);
    EXPECT_EQ(f.h.core.Patterns().Patterns().metre, 0);
    EXPECT_EQ(f.h.context.grooveGrid.Groove().Beats(), 4);
    runner.KeyDown(Key::X);

    f.Click(f.link);
    EXPECT_EQ(runner.Panel().DrillTime, 1);
    EXPECT_EQ(Get(f.h.User(), setting::kGrooveSlot), 1);
    EXPECT_EQ(f.h.context.grooveGrid.Groove().Beats(), 3);
    EXPECT_EQ(f.h.context.beatClock.Lock()->beatsPerBar, 3);
}

TEST(DrillRunnerCore, APatternTestPlaysUntilStoppedOrLeftAlone) {
    Fixture f("kelwise-drill");
    DrillRunner& runner = f.h.Runner();
    PatternTest& test = f.h.core.Patterns();
    f.h.core.ShowTab(kTabPatterns);
    test.slPtnMMSlideChange(200);
    test.DoStart();
    f.h.Advance(3000);
    ASSERT_TRUE(f.h.context.playback.ThreadAlive());
    // No count-in: the groove's first strum comes right after the lead-in.
    const std::vector<testing::NoteOn> chord = testing::NoteOns(f.h.base.output, 0);
    ASSERT_FALSE(chord.empty());
    EXPECT_EQ(chord.front().note, 45);
    test.DoStop();
    f.h.Advance(200);
    EXPECT_FALSE(f.h.context.playback.ThreadAlive());

    // Left alone for five minutes on the Patterns tab, a test stops by itself; a tempo change
    // counts as a change. The minutes pass on the monotonic tick (the scheduler's time, here in
    // one stretch, as if the playback thread had been held up): the wall clock jumping a day
    // ahead changes nothing.
    constexpr std::int64_t kMinuteMs = 60'000;
    test.DoStart();
    f.h.Advance(2000);
    f.h.base.scheduler.Advance(4 * kMinuteMs);
    test.slPtnMMSlideChange(150);
    f.h.base.scheduler.Advance(4 * kMinuteMs);
    f.h.base.scheduler.SetNow(f.h.base.scheduler.NowDays() + 1.0);
    f.h.Advance(200);
    EXPECT_TRUE(runner.Running());
    EXPECT_EQ(f.h.context.beatClock.Lock()->tempo, 150);
    f.h.base.scheduler.Advance(kMinuteMs + 6000);
    f.h.Advance(200);
    EXPECT_FALSE(runner.Running());
    EXPECT_FALSE(f.h.context.playback.ThreadAlive());
}

// --- the beat strip

class RecordingCanvas final : public BeatCanvas {
  public:
    int Width() const override { return 205; }
    int Height() const override { return BeatStrip::kStripHeight; }
    void Fill(bool white) override { ops.push_back(white ? "white" : "panel"); }
    void WriteReady() override { ops.push_back("READY"); }
    void DrawCell(int x, int y, int state) override {
        ops.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + std::to_string(state));
    }
    std::vector<std::string> ops;
};

TEST(BeatStrip, DrawsTheBarAndClearsWhenItsLengthChanges) {
    RecordingCanvas canvas;
    BeatStrip strip;
    strip.SetMode(BeatStrip::kShowReady);
    strip.PaintBeats(canvas, false);
    EXPECT_EQ(canvas.ops, (std::vector<std::string>{"white", "READY"}));

    // Three beats, the first current: the bar is 3 * 28 - 6 = 78 wide, centred at (205 - 78) / 2.
    canvas.ops.clear();
    strip.BeatPosition(300);
    strip.PaintBeats(canvas, false);
    EXPECT_EQ(canvas.ops, (std::vector<std::string>{"white", "63,7:2", "91,7:1", "119,7:1"}));
    // The next beat redraws only the two cells that change.
    canvas.ops.clear();
    strip.BeatPosition(301);
    strip.PaintBeats(canvas, false);
    EXPECT_EQ(canvas.ops, (std::vector<std::string>{"63,7:1", "91,7:2"}));
    // Four beats: cleared first, then four cells from (205 - 106) / 2.
    canvas.ops.clear();
    strip.BeatPosition(400);
    strip.PaintBeats(canvas, false);
    EXPECT_EQ(canvas.ops,
              (std::vector<std::string>{"white", "49,7:2", "77,7:1", "105,7:1", "133,7:1"}));
    // A stopped clock leaves the strip white.
    canvas.ops.clear();
    strip.PaintBeats(canvas, true);
    EXPECT_EQ(canvas.ops, (std::vector<std::string>{"white"}));
    // Double time shows the doubled bar: 10000 + 200 * 4 + 4 + 1.
    strip.BeatPosition(10805);
    EXPECT_EQ(strip.BeatsShown, 8);
    EXPECT_EQ(strip.CurrentBeat, 5);
}

// --- drill links

TEST(DrillLaunch, LinksKindsAndNames) {
    struct Case {
        std::string_view link;
        bool ok;
        int kind;
        bool list;
        std::string_view text;
    };
    const Case cases[] = {
        {"ChordDrill@1Name=maj;", true, 1, false, "Name=maj;"},
        {"CHORDDRILLX@3a,b", true, 3, true, "a,b"},
        {"chorddrill@7", true, 7, false, ""},
        {"ChordDrill@xName=maj;", false, 0, false, ""},
        {"ChordDrill@", false, 0, false, ""},
        {"ChordDril@1Name=maj;", false, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const std::optional<DrillLinkParts> parts = ReadDrillLink(c.link);
        ASSERT_EQ(parts.has_value(), c.ok);
        if (parts) {
            EXPECT_EQ(parts->kind, c.kind);
            EXPECT_EQ(parts->listForm, c.list);
            EXPECT_EQ(parts->text, c.text);
        }
    }
    const int types[] = {5, 6, 5, 4, 7, 8, 9, 10, 5, 5};
    const std::string_view names[] = {
        "last",    "finger training",       "reading", "ear-training", "finger training",
        "reading", "advanced ear-training", "last",    "progression",  "last"};
    for (int kind = 0; kind <= 9; ++kind) {
        EXPECT_EQ(DrillTypeOfKind(kind), types[kind]) << kind;
        EXPECT_EQ(RatingNameOfKind(kind), names[kind]) << kind;
    }
    // A list link adds every non-empty piece; the keys are each fret string and a comma.
    TDAXDrill drill;
    const std::string keys =
        FillDrillFromLink(drill, 2, " Name=maj;Chord=-32010; ,, Name=m;Chord=-02210;", true);
    EXPECT_EQ(drill.ChordCount(), 2);
    EXPECT_EQ(keys, drill.Chord(0)->FretString() + "," + drill.Chord(1)->FretString() + ",");
    EXPECT_EQ(drill.DrillType, drill_type::kPerformanceThenReading);
}

}  // namespace
}  // namespace kelwise
