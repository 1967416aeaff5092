// The Setup page in the running program, off screen: its controls as the user works them, and
// what they change in the profile, on the fretboard and in the sound. With the environment
// variable KELWISE_SHOT_DIR set to a folder, the page and the fretboard in every view and
// wood are written there as PNG files.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

#include <QApplication>
#include <QKeyEvent>

#include "app/window/main_window.h"
#include "app/window/window_program.h"
#include "app/window/window_test_support.h"
#include "listening/test_signals.h"
#include "music/tuning.h"
#include "practice/user_settings.h"
#include "testing/test_application.h"

namespace kelwise {
namespace {

using testing::NoteOn;
using testing::NoteOns;

const QApplication& kApplication = TestApplication();

struct SetupRun : testing::WindowRun {
    explicit SetupRun(const std::filesystem::path& folder) : WindowRun(folder, QSize(1280, 800)) {
        Core().ShowTab(kTabSetup);
        Pump(10);
    }

    // A choice made in a list, and the re-apply that follows it.
    void Choose(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        Pump(kReapplyDelay + 10);
    }
    void Key(QWidget* widget, Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        Pump(1);
    }

    SetupPage& Page() { return Window().Setup(); }
    TVGuitar& Guitar() { return Core().Guitar(); }

    // Lets the window run in real time, as the listener's thread does, until `done` holds (a
    // generous bound).
    bool Until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            QApplication::processEvents();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
};

// A plucked string `cents` off MIDI note `note`, as interleaved stereo frames.
std::vector<float> StereoPluck(int rate, int note, double cents, double seconds) {
    std::vector<float> mono = signal::Silence(rate, seconds);
    signal::AddPluck(mono, rate, 440.0 * std::pow(2.0, (note - 69 + cents / 100.0) / 12.0), 0.0,
                     0.35f, 3.0);
    std::vector<float> frames;
    for (float x : mono) {
        frames.insert(frames.end(), {x, x});
    }
    return frames;
}

TEST(SetupPage, ViewAndWoodChoicesChangeTheFretboard) {
    ScratchFolder folder("kelwise-setup-page");
    SetupRun run(folder.Path());
    SetupPage& page = run.Page();
    run.Shot("setup");
    EXPECT_EQ(page.cbFretboardView->currentText(), "Above view");
    EXPECT_EQ(page.cbFretboardWood->count(), 4);

    FretboardWidget& board = run.program.Window().Fretboard();
    for (int view = 0; view < 4; ++view) {
        run.Choose(page.cbFretboardView, view);
        EXPECT_EQ(Get(run.User(), setting::kFretboardView), view);
        EXPECT_EQ(run.Guitar().Option(guitar_option::kMirror), view == 1 || view == 2);
        EXPECT_EQ(run.Guitar().Option(guitar_option::kFlip), view == 1 || view == 3);
        for (int wood = 0; wood < 4; ++wood) {
            run.Choose(page.cbFretboardWood, wood);
            EXPECT_EQ(Get(run.User(), setting::kFretboardWood), wood);
            EXPECT_EQ(run.Guitar().Option(guitar_option::kLightWood), wood == 0);
            run.Shot("fretboard-view" + std::to_string(view) + "-wood" + std::to_string(wood),
                     &board);
        }
    }
    EXPECT_TRUE(board.Painter().HasWood());

    run.Choose(page.cbStringsLook, 1);
    EXPECT_TRUE(run.Guitar().Option(guitar_option::kNylon));
    run.Shot("fretboard-nylon", &run.Window().Fretboard());
    EXPECT_EQ(page.cbFretboardView->currentIndex(), 3);
    EXPECT_EQ(page.cbFretboardWood->currentIndex(), 3);

    // Upright diagrams on the archive page.
    run.Choose(page.cbChordOrientation, 1);
    EXPECT_TRUE(Get(run.User(), setting::kVerticalChords));
    run.program.Window().Core().ShowTab(kTabArchive);
    run.Pump(50);
    run.Shot("archive-vertical");
    EXPECT_TRUE(run.base.dialogs.messages.empty());
}

TEST(SetupPage, TuningEditorsStepAndStoreNormalised) {
    ScratchFolder folder("kelwise-setup-page");
    SetupRun run(folder.Path());
    SetupPage& page = run.Page();
    TNoteEdit* second = page.NoteEdit[1];
    EXPECT_EQ(second->text(), "B3");
    run.Key(second, Qt::Key_Down);
    EXPECT_EQ(second->text(), "Bb3");
    EXPECT_EQ(Get(run.User(), setting::kTuningAccidentals).substr(4, 1), "f");
    for (int i = 0; i < 4; ++i) {
        run.Key(second, Qt::Key_Down);
    }
    // Below the third string's G it is raised back to G.
    EXPECT_EQ(second->Value(), 55);
    EXPECT_EQ(second->text(), "G3");
    EXPECT_EQ(TuningPitch(Get(run.User(), setting::kTuningNotes), 2), 55);

    TNoteEdit* sixth = page.NoteEdit[5];
    run.Key(sixth, Qt::Key_Up);
    run.Key(sixth, Qt::Key_Up);
    EXPECT_EQ(sixth->text(), "F#2");
    page.btnTuningDefault->click();
    run.Pump(1);
    // Scientific octaves, as guitarists learn them: the low E string is E2.
    EXPECT_EQ(second->text(), "B3");
    EXPECT_EQ(sixth->text(), "E2");

    // The notation choice names the editors' notes and the string buttons.
    run.Choose(page.cbChordNames, 3);
    EXPECT_EQ(page.NoteEdit[0]->text(), "Mi4");
    EXPECT_EQ(page.StringButton[0]->text(), "&1 (Mi)");
    run.Choose(page.cbChordNames, 2);
    EXPECT_EQ(page.StringButton[1]->text(), "&2 (H)");
}

TEST(SetupPage, ConcertPitchTransposesTheStringButtons) {
    ScratchFolder folder("kelwise-setup-page");
    SetupRun run(folder.Path());
    SetupPage& page = run.Page();
    EXPECT_EQ(page.lbTuning->text(), "Tuning: Concert Pitch");
    page.tbTuning->setValue(-3);
    run.Pump(1);
    EXPECT_EQ(page.lbTuning->text(), "Tuning: -3");
    EXPECT_NE(page.lbTuning->styleSheet().indexOf("red"), -1);
    run.base.output.Clear();
    page.StringButton[5]->click();
    run.Pump(1);
    const std::vector<NoteOn> notes = NoteOns(run.base.output, kSingleNoteChannel);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].note, 37);
    EXPECT_EQ(notes[0].velocity, kStringButtonVelocity);
    run.Shot("setup-concert-pitch");
}

TEST(SetupPage, NumberEditorsAndProfiles) {
    ScratchFolder folder("kelwise-setup-page");
    SetupRun run(folder.Path());
    SetupPage& page = run.Page();
    EXPECT_EQ(page.neDefaultMM->text(), "90  BPM");
    run.Key(page.neDefaultMM, Qt::Key_Up);
    EXPECT_EQ(Get(run.User(), setting::kDefaultTempo), 91);
    EXPECT_EQ(page.neMaxFret->text(), "12 frets");
    for (int i = 0; i < 5; ++i) {
        run.Key(page.neMaxFret, Qt::Key_Up);
    }
    EXPECT_EQ(Get(run.User(), setting::kMaxFret), 15);

    page.eNewUser->setText("Eve");
    page.btnCreateUser->click();
    run.Pump(1);
    EXPECT_EQ(page.lbID->text(), "Eve");
    EXPECT_EQ(run.program.Window().windowTitle(), "Kelwise - Eve");
    EXPECT_EQ(page.neDefaultMM->text(), "90  BPM");
    EXPECT_EQ(page.cbLoadUser->count(), 2);
    EXPECT_EQ(page.cbLoadUser->currentIndex(), -1);

    page.cbLoadUser->setCurrentIndex(0);
    page.btnSelectUser->click();
    run.Pump(1);
    EXPECT_EQ(page.lbID->text(), "ADMIN");
    EXPECT_EQ(page.neDefaultMM->text(), "91  BPM");
    EXPECT_EQ(page.neMaxFret->text(), "15 frets");

    // A choice in a list survives the controls being shown again after another change.
    page.cbDeleteUser->setCurrentIndex(0);
    page.tbTuning->setValue(1);
    run.Pump(1);
    page.btnDeleteUser->click();
    run.Pump(1);
    EXPECT_EQ(run.base.dialogs.questions, std::vector<std::string>{"Delete user profile \"Eve\"?"});
    EXPECT_EQ(page.cbDeleteUser->count(), 0);
}

TEST(SetupPage, TheTunerAndTheMeterShowWhatTheInputHears) {
    ScratchFolder folder("kelwise-setup-page");
    SetupRun run(folder.Path());
    SetupPage& page = run.Page();
    testing::FakeAudioInput& input = run.base.audioInput;
    ASSERT_TRUE(run.Until([&] { return input.Open(); }));
    EXPECT_EQ(page.cbInputDevice->currentText(), "Default input");
    EXPECT_EQ(page.cbInputDevice->count(), 3);

    // The fifth string, 20 cents flat.
    page.TuneButton[4]->click();
    EXPECT_TRUE(page.TuneButton[4]->isChecked());
    EXPECT_EQ(page.lbTuneTarget->text(), "String 5: A1, 110.0 Hz");
    ASSERT_TRUE(input.Feed(StereoPluck(48000, 45, -20.0, 1.5), 2));
    ASSERT_TRUE(run.Until([&] { return page.Tuner->Needle().has_value(); }));
    EXPECT_NEAR(*page.Tuner->Needle(), -20.0, 2.0);
    EXPECT_TRUE(page.lbTuneAdvice->text().endsWith("cents flat: tune up"))
        << page.lbTuneAdvice->text().toStdString();
    EXPECT_GT(page.pbInputLevel->Level(), 0.5f);
    EXPECT_EQ(page.lbHearing->text().toStdString(), "Listening to Test: microphone (48000 Hz).");
    run.Shot("setup-tuner");

    // Too loud: the meter says so.
    std::vector<float> loud(48000, 0.0f);
    for (std::size_t i = 0; i < loud.size(); ++i) {
        loud[i] = (i / 50) % 2 == 0 ? 1.0f : -1.0f;
    }
    ASSERT_TRUE(input.Feed(loud));
    ASSERT_TRUE(run.Until([&] { return page.pbInputLevel->Clipping(); }));
    EXPECT_EQ(page.lbInputLevel->text(), "Clipping");
    run.Shot("setup-clipping");

    // Another tab page: nothing listens.
    run.Core().ShowTab(kTabArchive);
    run.Pump(1);
    EXPECT_FALSE(run.Context().listener.Active());
    EXPECT_FALSE(input.Open());
    run.Core().ShowTab(kTabSetup);
    ASSERT_TRUE(run.Until([&] { return input.Open(); }));
    EXPECT_FALSE(page.TuneButton[4]->isChecked());

    // The device goes away while listening: the page says so and the window carries on.
    page.TuneButton[0]->click();
    input.Vanish();
    ASSERT_TRUE(run.Until([&] { return page.lbHearing->styleSheet().contains("c00000"); }));
    EXPECT_FALSE(page.Tuner->Needle().has_value());
    EXPECT_EQ(page.pbInputLevel->Level(), 0.0f);
    run.Shot("setup-input-lost");
}

}  // namespace
}  // namespace kelwise
