// Drills that listen, in the program off screen: the panel's switch, a listening drill played
// by rendered strums into a fake input, and its rating page.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/core/listening_test_support.h"
#include "app/window/calibration_dialog.h"
#include "app/window/drill_panel.h"
#include "app/window/main_window.h"
#include "app/window/window_test_support.h"
#include "practice/skill_records.h"
#include "practice/user_settings.h"
#include "testing/test_application.h"

namespace kelwise {
namespace {

// `TestApplication()` runs during static initialisation, so its application object exists before
// any test builds a widget.
const QApplication& kApplication = TestApplication();
// Nanoseconds in one millisecond: the guitarist's clock counts nanoseconds, so `70 * kMs` is 70 ms
// on it.
constexpr std::int64_t kMs = 1'000'000;

// The members are initialised in declaration order, and the constructor depends on that order:
// `run` needs `folder.Path()`, and `guitarist` needs `run`'s audio input and listener.
struct ListeningProgram {
    explicit ListeningProgram(const char* name)
        : folder(name), run(folder.Path()), guitarist(run.base.audioInput, run.Context().listener) {
        // The chord is parsed from the link past its first 12 characters; the item key is "1"
        // followed by the chord's fret string. Fixing its tempo and turning double time off makes
        // the drill's timing the same on every run.
        link = testing::FindLink(run.Window().View(ViewerId::Hundred).Html(), "ChordDrill@1");
        TDAXChord chord;
        chord.FromText(std::string_view(link).substr(12));
        key = "1" + chord.FretString();
        SetItemTempo(run.User(), key, 200);
        run.User().SetDoubleTime(0, false);
    }
    // The scheduler's millisecond tick is turned into nanoseconds, so the fake input is fed up to
    // the moment the program has reached.
    std::int64_t NowNs() { return run.base.scheduler.TickMs() * kMs; }
    DrillRunner& Runner() { return run.Core().Drill(); }
    // Time moves in 20 ms steps: pump the program, feed the input up to now, then run the check.
    // `Pass(50)` runs at t = 0, 20 and 40, so it covers 60 ms.
    void Pass(std::int64_t ms, const std::function<void()>& each = {}) {
        for (std::int64_t t = 0; t < ms; t += 20) {
            run.Pump(20);
            guitarist.FeedTo(NowNs());
            if (each) {
                each();
            }
        }
    }

    ScratchFolder folder;
    testing::WindowRun run;
    testing::Guitarist guitarist;
    std::string link;
    std::string key;
};

// Runs once with the default devices and once with none, each time in its own folder.
TEST(ListeningProgram, TheListenSwitchShowsOnlyWithAnInputDevice) {
    for (const bool device : {true, false}) {
        ListeningProgram p(device ? "kelwise-listen-switch-on" : "kelwise-listen-switch-off");
        if (!device) {
            // The device list is emptied before the drill starts, so the panel is built knowing
            // there is no input.
            p.run.base.audioInput.SetDevices({});
        }
        p.run.Window().View(ViewerId::Hundred).OnLinkClick(p.link);
        p.run.Pump(200);
        ASSERT_TRUE(p.Runner().Running());
        DrillPanel& panel = p.run.Window().Drill();
        EXPECT_EQ(panel.cbListen->isVisible(), device);
        EXPECT_EQ(panel.cbFollowTempo->isVisible(), device);
        if (device) {
            // Each click has to store its setting right away in the user's profile.
            panel.cbListen->click();
            EXPECT_TRUE(Get(p.run.User(), setting::kListen));
            panel.cbFollowTempo->click();
            EXPECT_TRUE(Get(p.run.User(), setting::kFollowTempo));
            p.run.Shot("listen-follow-switch");
        }
        // Escape ends the drill before `p` goes out of scope at the end of the pass.
        p.run.Key(Qt::Key_Escape);
        p.run.Pump(50);
    }
}

TEST(ListeningProgram, AListeningDrillAfterItsCalibrationShowsVerdictsAndScores) {
    ListeningProgram p("kelwise-listen-program");
    Set(p.run.User(), setting::kListen, true);
    p.Runner().ApplyProfile();

    // The first listening drill of the session calibrates first; nobody strums here, so the
    // dialog says the previous value stays, and the drill follows.
    p.run.Window().View(ViewerId::Hundred).OnLinkClick(p.link);
    p.run.Pump(20);
    CalibrationDialog& dialog = p.run.Window().Calibration();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(p.Runner().Calibration().Running());
    // The fake input is opened for calibration; `Begin` fails if the program has not opened it.
    ASSERT_TRUE(p.guitarist.Begin(p.NowNs()));
    p.run.Shot("listen-calibration", &dialog);
    // The loop waits up to 15 s of program time, but stops as soon as the drill itself runs.
    for (int ms = 0; ms < 15000 && !p.Runner().Running(); ms += 20) {
        p.Pass(20);
    }
    ASSERT_TRUE(p.Runner().Running());
    EXPECT_NE(dialog.lbMessage->text().toStdString().find("No strums heard"), std::string::npos);
    dialog.btnClose->click();
    EXPECT_FALSE(dialog.isVisible());

    // The drill's listening: the input opens again; its steps are known after the count-in.
    ASSERT_TRUE(p.guitarist.Begin(p.NowNs()));
    const DrillListening& listening = p.Runner().Listening();
    // The expected steps exist only once matching has begun, after the count-in.
    for (int ms = 0; ms < 5000 && !listening.Matching(); ms += 20) {
        p.Pass(20);
    }
    ASSERT_TRUE(listening.Matching());
    const std::vector<ExpectedStep> steps = listening.Steps();
    std::vector<std::pair<std::int64_t, Strum>> strums;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Strum strum;
        strum.notes = steps[i].chord.note;
        // The third chord a little late, the fifth without its bass string.
        std::int64_t at =
            listening.FirstClickNs() + static_cast<std::int64_t>(steps[i].seconds * 1e9);
        if (i == 2) {
            at += 70 * kMs;
        }
        if (i == 4) {
            // Strings 6 down to 1 are scanned, and the first one that sounds is silenced, so only
            // the highest-numbered sounding string goes.
            for (int s = 6; s >= 1; --s) {
                if (strum.notes[static_cast<std::size_t>(s)] != kNoNote) {
                    strum.notes[static_cast<std::size_t>(s)] = kNoNote;
                    break;
                }
            }
        }
        strums.emplace_back(at, strum);
    }
    p.guitarist.Play(strums);

    DrillPanel& panel = p.run.Window().Drill();
    bool lateShown = false;
    bool faultShown = false;
    // Up to two minutes of program time, checked every 20 ms while the drill runs.
    for (int ms = 0; ms < 120000 && p.Runner().Running(); ms += 20) {
        p.Pass(20);
        const std::vector<StepVerdict>& verdicts = listening.Verdicts();
        // The window between step 2 being heard and step 3 not yet heard is when the strip and
        // label still show step 2's verdict.
        if (!lateShown && verdicts[2].heard && !verdicts[3].heard) {
            lateShown = true;
            EXPECT_EQ(p.Runner().Strip().TimingMark(), BeatStrip::kOffTimeMark);
            EXPECT_GT(p.Runner().Strip().TimingOffset(), 0);
            EXPECT_NE(panel.lbHeard->text().toStdString().find("ms late"), std::string::npos);
        }
        if (!faultShown && verdicts[4].heard && !verdicts[5].heard) {
            faultShown = true;
            EXPECT_TRUE(panel.lbHeard->isVisible());
            EXPECT_NE(panel.lbHeard->text().toStdString().find("missing"), std::string::npos);
            // The screenshot runs while the guitarist keeps the input alive.
            p.guitarist.KeepingTheInputAlive([&] { p.run.Shot("listen-drill-mid-run"); });
        }
    }
    EXPECT_TRUE(lateShown);
    EXPECT_TRUE(faultShown);
    // The late strum and the one missing a string still count as heard.
    EXPECT_EQ(listening.Score().heard, static_cast<int>(steps.size()));
    ASSERT_FALSE(p.Runner().Running());
    ASSERT_TRUE(p.Runner().RatingShown());
    const std::string& page = p.run.Window().View(ViewerId::RunDrill).Html();
    EXPECT_NE(page.find("chords right"), std::string::npos);
    EXPECT_NE(page.find("suggested"), std::string::npos);
    p.run.Shot("listen-rating-page");
    // The learner still chooses.
    p.run.Key(Qt::Key_2);
    p.run.Pump(50);
    EXPECT_FALSE(p.Runner().RatingShown());
}

}  // namespace
}  // namespace kelwise
