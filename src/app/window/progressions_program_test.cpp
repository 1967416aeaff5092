// The Progressions page in the running program, off screen: choosing and typing a progression,
// stepping a chord through its shapes, saving the plan as a chord group, and playing it. With
// KELWISE_SHOT_DIR set to a folder, the page and a run are written there as PNG files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include "app/window/main_window.h"
#include "app/window/window_program.h"
#include "app/window/window_test_support.h"
#include "practice/chord_groups.h"
#include "testing/test_application.h"

namespace kelwise {
namespace {

const QApplication& kApplication = TestApplication();

struct ProgressionsRun : testing::WindowRun {
    explicit ProgressionsRun(const std::filesystem::path& folder)
        : WindowRun(folder, QSize(1280, 800)) {
        Core().ShowTab(kTabProgressions);
        Pump(10);
    }
    ProgressionsPage& Page() { return Window().ProgressionsTabPage(); }
    ProgressionsTab& Tab() { return Core().Progressions(); }
};

TEST(ProgressionsPage, ChooseTypeStepAndSaveAProgression) {
    ScratchFolder folder("kelwise-progressions-page");
    ProgressionsRun run(folder.Path());
    ProgressionsPage& page = run.Page();
    // The page comes last, after Setup, and Ctrl+Tab reaches it from there.
    EXPECT_EQ(run.Window().ActiveTab(), kTabProgressions);
    run.Core().ShowTab(kTabSetup);
    run.Key(Qt::Key_Tab, Qt::ControlModifier);
    run.Pump(10);
    EXPECT_EQ(run.Window().ActiveTab(), kTabProgressions);

    // The first built-in progression is planned at once: a diagram per chord, named once (in
    // the caption, not again inside the picture).
    ASSERT_TRUE(run.Tab().Plan().has_value()) << run.Tab().Problem();
    const std::string& html = run.Tab().Page();
    int pictures = 0;
    for (std::size_t at = html.find("Name="); at != std::string::npos;
         at = html.find("Name=", at + 1)) {
        EXPECT_EQ(html.substr(at, 6), "Name=;");
        ++pictures;
    }
    EXPECT_EQ(pictures, static_cast<int>(run.Tab().Plan()->chords.size()));
    EXPECT_GE(page.cbProgression->count(), 12);
    run.Shot("progressions");

    // Another built-in progression in another key.
    const int twoFiveOne = 3;
    page.cbProgression->setCurrentIndex(twoFiveOne);
    emit page.cbProgression->activated(twoFiveOne);
    page.cbKey->setEditText("Bb");
    run.Pump(10);
    ASSERT_TRUE(run.Tab().Plan().has_value()) << run.Tab().Problem();
    EXPECT_EQ(run.Tab().Controls().key, "Bb");

    // Typed chords that do not read: the page says why and nothing can be played.
    page.cbProgression->setEditText("Dm7 Hx7 Cmaj7");
    emit page.cbProgression->lineEdit()->editingFinished();
    run.Pump(10);
    EXPECT_FALSE(run.Tab().Plan().has_value());
    EXPECT_NE(run.Tab().Page().find("C00000"), std::string::npos);
    page.btnPlay->click();
    run.Pump(DrillRunner::kLeadInMs + 100);
    EXPECT_FALSE(run.Core().Drill().Running());
    run.Shot("progressions-problem");

    // Typed chord names plan; clicking a chord moves it to another shape.
    page.cbProgression->setEditText("Dm7 G7 Cmaj7");
    emit page.cbProgression->lineEdit()->editingFinished();
    page.cbKey->setEditText("C");
    run.Pump(10);
    ASSERT_TRUE(run.Tab().Plan().has_value()) << run.Tab().Problem();
    const ShapePlan before = *run.Tab().Plan();
    ASSERT_EQ(before.chords.size(), 3U);
    if (before.chords[1].candidates.size() > 1) {
        run.Core().ViewerLinkClick(ViewerId::Progressions, "PROGALT:1");
        run.Pump(10);
        EXPECT_NE(run.Tab().Plan()->chords[1].chosen, before.chords[1].chosen);
        EXPECT_NE(run.Tab().Pins()[1], kFreeChoice);
    }

    // Saved as a group: it is one of the groups now, and stored with the profile.
    const int groups = run.Context().groups.Count();
    page.btnSaveGroup->click();
    run.Pump(50);
    ASSERT_EQ(run.Context().groups.Count(), groups + 1);
    const TGroup* saved = run.Context().groups.Get(groups);
    EXPECT_TRUE(saved->IsAdded());
    EXPECT_EQ(saved->Count(), 3);
    EXPECT_EQ(run.Window().ActiveTab(), kTab100);
}

TEST(ProgressionsPage, PlayRunsThePlanWithItsChosenShapes) {
    ScratchFolder folder("kelwise-progressions-page");
    ProgressionsRun run(folder.Path());
    ProgressionsPage& page = run.Page();
    page.cbProgression->setEditText("ii7 V7 Imaj7");
    emit page.cbProgression->lineEdit()->editingFinished();
    page.cbKey->setEditText("Bb");
    page.seMM->setValue(60);
    page.seMMEnd->setValue(60);
    run.Pump(10);
    ASSERT_TRUE(run.Tab().Plan().has_value()) << run.Tab().Problem();
    run.Core().ViewerLinkClick(ViewerId::Progressions, "PROGALT:0");
    run.Pump(10);
    const std::string chosen = run.Tab().Plan()->chords[0].Shape().record;

    // "Double time" is the user's choice for other drills; a progression ignores it, so the
    // box shows it off and locked during the run, and the choice is back afterwards.
    QCheckBox* doubleTime = run.Window().Drill().cbDoubleTime;
    const bool doubleTimeChosen = run.Core().Drill().Panel().DoubleTime;
    page.btnPlay->click();
    run.Pump(DrillRunner::kLeadInMs + 4000 + 500);
    DrillRunner& runner = run.Core().Drill();
    ASSERT_TRUE(runner.Running());
    EXPECT_TRUE(run.Window().DrillPanelVisible());
    EXPECT_TRUE(doubleTime->isVisible());
    EXPECT_FALSE(doubleTime->isEnabled());
    EXPECT_FALSE(doubleTime->isChecked());
    const TDAXAtom* first = run.Context().drill.Atom(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->First.ChordText, chosen);
    run.Shot("progressions-run");
    // The last beat of the first bar: the second chord shows faintly under the first.
    run.Pump(3000);
    int faint = 0;
    for (int i = 0; i < TVInstrument::kPositionCount; ++i) {
        faint += run.Core().Guitar().Position(i).faint != 0 ? 1 : 0;
    }
    EXPECT_GT(faint, 0);
    run.Shot("progressions-coming");
    for (int i = 0; i < 40 && !runner.RatingShown(); ++i) {
        run.Pump(500);
    }
    ASSERT_TRUE(runner.RatingShown());
    run.Shot("progressions-rating");
    run.Key(Qt::Key_2);
    run.Pump(10);
    EXPECT_FALSE(runner.RatingShown());
    EXPECT_TRUE(doubleTime->isEnabled());
    EXPECT_EQ(doubleTime->isChecked(), doubleTimeChosen);
    EXPECT_EQ(runner.Panel().DoubleTime, doubleTimeChosen);
}

TEST(ProgressionsPage, TheControlsComeBackAfterARestart) {
    ScratchFolder folder("kelwise-progressions-page");
    {
        ProgressionsRun run(folder.Path());
        ProgressionsPage& page = run.Page();
        page.cbProgression->setEditText("Am7 D7 Gmaj7 Cmaj7");
        emit page.cbProgression->lineEdit()->editingFinished();
        page.cbKey->setEditText("G");
        page.cbForm->setCurrentIndex(2);
        page.seBeats->setValue(2);
        page.seMM->setValue(64);
        page.seMMEnd->setValue(96);
        page.seMMStep->setValue(8);
        page.cbVoicings->setCurrentIndex(1);
        run.Pump(10);
        ASSERT_TRUE(run.Tab().Plan().has_value()) << run.Tab().Problem();
        run.Close();
    }
    ProgressionsRun next(folder.Path());
    ProgressionsPage& page = next.Page();
    EXPECT_EQ(page.cbProgression->currentText(), "Am7 D7 Gmaj7 Cmaj7");
    EXPECT_EQ(page.cbKey->currentText(), "G");
    EXPECT_EQ(page.cbForm->currentIndex(), 2);
    EXPECT_EQ(page.seBeats->value(), 2);
    EXPECT_EQ(page.seMM->value(), 64);
    EXPECT_EQ(page.seMMEnd->value(), 96);
    EXPECT_EQ(page.seMMStep->value(), 8);
    EXPECT_EQ(page.cbVoicings->currentIndex(), 1);
    // The plan shown is the restored progression's, ready to play.
    ASSERT_TRUE(next.Tab().Plan().has_value()) << next.Tab().Problem();
    EXPECT_EQ(next.Tab().Plan()->chords.size(), 4U);
    EXPECT_EQ(next.Tab().Controls().chords, "Am7 D7 Gmaj7 Cmaj7");
}

}  // namespace
}  // namespace kelwise
