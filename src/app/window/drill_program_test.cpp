// Drills in the program, off screen: the real window and core, a recording MIDI output, and the
// playback thread in lockstep with the virtual time. Also the groove grid and drill export.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "app/core/drill_export.h"
#include "app/core/drill_test_support.h"
#include "app/window/main_window.h"
#include "app/window/window_program.h"
#include "app/window/window_test_support.h"
#include "playback/offline_player.h"
#include "playback/soundfont.h"
#include "practice/skill_records.h"
#include "practice/user_settings.h"
#include "testing/file_size_limit.h"
#include "testing/midi_file_reader.h"
#include "testing/test_application.h"

namespace kelwise {
namespace {

using testing::MidiEvent;
using testing::MidiFile;
using testing::NoteOns;
using testing::ReadBytes;
using testing::ReadMidiFile;

const QApplication& kApplication = TestApplication();

struct DrillProgramRun : testing::WindowRun {
    using WindowRun::WindowRun;
    DrillRunner& Runner() { return Core().Drill(); }
};

int RedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 200 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
        }
    }
    return count;
}

int Marks(const TVGuitar& guitar) {
    int marks = 0;
    for (int s = 1; s <= 6; ++s) {
        for (int fret = 0; fret <= TVGuitar::kHighestFret; ++fret) {
            marks += guitar.GetMarkz(s, fret) != 0 ? 1 : 0;
        }
    }
    return marks;
}

TEST(DrillProgram, AFingerTrainingDrillFromTheHundredPageToItsRating) {
    ScratchFolder folder("kelwise-drill-program");
    DrillProgramRun run(folder.Path());
    TfmORB& window = run.Window();
    const std::string link =
        testing::FindLink(window.View(ViewerId::Hundred).Html(), "ChordDrill@1");
    ASSERT_FALSE(link.empty());
    TDAXChord chord;
    chord.FromText(std::string_view(link).substr(12));
    const std::string key = "1" + chord.FretString();
    // A quick drill: the top tempo, one bar a step.
    SetItemTempo(run.User(), key, 200);
    run.User().SetDoubleTime(0, false);

    window.View(ViewerId::Hundred).OnLinkClick(link);
    run.Pump(200);
    DrillRunner& runner = run.Runner();
    ASSERT_TRUE(runner.Running());
    EXPECT_TRUE(window.DrillPanelVisible());
    EXPECT_EQ(runner.Panel().MM, 200);
    EXPECT_EQ(window.Drill().MM->KnobText(), "MM = 200");
    EXPECT_FALSE(window.Drill().btnStopDrill->isEnabled());
    // "...READY..." in red on the strip during the lead-in.
    EXPECT_GT(RedPixels(window.Drill().pbMM->Picture()), 10);
    run.Shot("drill-lead-in");

    // The count-in: one click a beat on channel 9 once the lead-in is over.
    run.Pump(DrillRunner::kLeadInMs + 4 * 300);
    const std::vector<testing::NoteOn> clicks = NoteOns(run.base.output, 9);
    ASSERT_GE(clicks.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(clicks[i].note, 37);
        if (i > 0) {
            const auto gap = clicks[i].ms - clicks[i - 1].ms;
            EXPECT_LE(std::abs(gap - 300), 2) << gap;
        }
    }
    EXPECT_TRUE(window.Drill().btnStopDrill->isEnabled());

    // Each step shows its question on the fretboard and highlighted in the question table,
    // until the run ends by itself.
    const TDAXDrill& drill = run.Context().drill;
    std::set<int> atoms;
    int unmarked = 0;
    bool midShot = false;
    run.Pump(60000, [&] {
        if (!drill.Running || atoms.contains(drill.CurrentAtom)) {
            return;
        }
        atoms.insert(drill.CurrentAtom);
        unmarked += Marks(window.Core().Guitar()) == 0 ? 1 : 0;
        const std::string& page = window.View(ViewerId::RunDrill).Html();
        EXPECT_NE(page.find("bgcolor=yellow"), std::string::npos);
        if (!midShot && atoms.size() == 5) {
            midShot = true;
            EXPECT_GT(RedPixels(window.Drill().pbMM->Picture()), 10);
            run.Shot("drill-mid-run");
        }
    });
    EXPECT_EQ(static_cast<int>(atoms.size()), drill.AtomCount());
    EXPECT_GE(drill.AtomCount(), 32);
    EXPECT_EQ(unmarked, 0);
    EXPECT_FALSE(runner.Running());
    EXPECT_FALSE(run.Context().playback.ThreadAlive());
    ASSERT_TRUE(runner.RatingShown());
    EXPECT_TRUE(window.DrillPanelVisible());
    EXPECT_NE(window.View(ViewerId::RunDrill).Html().find("This finger training drill was..."),
              std::string::npos);
    EXPECT_FALSE(window.Drill().btnStopDrill->isVisible());
    // Nothing of the run is left on the rating page: the run's options, its last question.
    for (QWidget* option : {static_cast<QWidget*>(window.Drill().cbDrillTime),
                            static_cast<QWidget*>(window.Drill().cbVarTime),
                            static_cast<QWidget*>(window.Drill().cbRotateTempo)}) {
        EXPECT_FALSE(option->isVisible());
    }
    EXPECT_EQ(window.View(ViewerId::RunDrill).Html().find("bgcolor=yellow"), std::string::npos);
    run.Shot("drill-rating");

    // 3 is "Easy": reviewed again in 7 days; the tab pages and the new level come back, on the
    // group page and in the knowledge map.
    const auto easyOnMap = [&window] {
        const std::string& map = window.View(ViewerId::Map).Html();
        int easy = 0;
        for (std::size_t at = map.find(";Skill="); at != std::string::npos;
             at = map.find(";Skill=", at + 1)) {
            const std::size_t end = map.find(';', at + 1);
            const std::string digits = map.substr(at + 7, end - at - 7);
            easy += static_cast<int>(std::count(digits.begin(), digits.end(), '3'));
        }
        return easy;
    };
    const int easyBefore = easyOnMap();
    const double now = run.base.scheduler.NowDays();
    run.Key(Qt::Key_5);
    EXPECT_TRUE(runner.RatingShown());
    run.Key(Qt::Key_3);
    run.Pump(10);
    EXPECT_FALSE(runner.RatingShown());
    EXPECT_FALSE(window.DrillPanelVisible());
    EXPECT_EQ(GetSkill(run.User(), key, run.base.scheduler), 3);
    EXPECT_NEAR(NextReviewDate(run.User(), key) - now, 7.0, 1e-3);
    const std::string& hundred = window.View(ViewerId::Hundred).Html();
    EXPECT_NE(hundred.find("ChordSkill3\" Height=11 Width=11 transp align=middle alt=\"" + key),
              std::string::npos);
    EXPECT_GT(easyOnMap(), easyBefore);
    run.Close();
    EXPECT_TRUE(run.base.dialogs.messages.empty());
}

// The pair table's cells in page order, and which of them is the current (yellow) one.
struct PairCells {
    std::vector<std::string> cells;  // only the cells that show a pair
    int current = -1;
};
PairCells ReadPairCells(const std::string& page) {
    PairCells table;
    for (std::size_t at = page.find("<td"); at != std::string::npos;) {
        const std::size_t next = page.find("<td", at + 1);
        std::string cell = page.substr(at, next == std::string::npos ? next : next - at);
        if (cell.find("<img") != std::string::npos) {
            if (cell.find("bgcolor=yellow") != std::string::npos) {
                table.current = static_cast<int>(table.cells.size());
            }
            table.cells.push_back(std::move(cell));
        }
        at = next;
    }
    return table;
}

TEST(DrillProgram, EarTrainingNamesNoAnswerBeforeItIsDue) {
    ScratchFolder folder("kelwise-drill-program");
    DrillProgramRun run(folder.Path());
    TfmORB& window = run.Window();
    const std::string link =
        testing::FindLink(window.View(ViewerId::Hundred).Html(), "ChordDrillX@3");
    ASSERT_FALSE(link.empty());
    run.User().SetDoubleTime(0, false);
    window.View(ViewerId::Hundred).OnLinkClick(link);
    run.Pump(10);
    ASSERT_TRUE(run.Runner().Running());
    run.Runner().MMSlideChange(200);

    // Every page of the drill panel: answers are shown for the pairs before the current one,
    // hidden for those after it, and for the current one until the cycle reaches its answer.
    const std::string hidden = "color=gray>?";
    const TDAXDrill& drill = run.Context().drill;
    std::string last;
    int questionPages = 0;
    int answerPages = 0;
    run.Pump(30000, [&] {
        const std::string& page = window.View(ViewerId::RunDrill).Html();
        if (page == last || !drill.Running) {
            return;
        }
        last = page;
        const PairCells table = ReadPairCells(page);
        ASSERT_GE(table.current, 0);
        for (int i = 0; i < static_cast<int>(table.cells.size()); ++i) {
            const bool answerHidden =
                table.cells[static_cast<std::size_t>(i)].find(hidden) != std::string::npos;
            if (i != table.current) {
                EXPECT_EQ(answerHidden, i > table.current) << i << " of " << page;
            }
        }
        const TDAXAtom& pair = *drill.Atom(drill.CurrentAtom);
        const bool answerShown =
            table.cells[static_cast<std::size_t>(table.current)].find(hidden) == std::string::npos;
        (answerShown ? answerPages : questionPages) += 1;
        if (answerShown) {
            EXPECT_NE(
                table.cells[static_cast<std::size_t>(table.current)].find(pair.Second.ImageName),
                std::string::npos);
        } else if (questionPages == 3) {
            run.Shot("drill-ear-training-question");
        }
    });
    EXPECT_GE(questionPages, 2);
    EXPECT_GE(answerPages, 2);
    run.Key(Qt::Key_Escape);
    run.Pump(10);
    EXPECT_FALSE(window.DrillPanelVisible());
}

// --- the groove grid

void ClickCell(TDAXMidiEventGrid& grid, int x, int y) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), grid.mapToGlobal(QPointF(x, y)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&grid, &press);
}

TEST(DrillProgram, GrooveGridCyclesCellsIntoTheClockAndTheSlot) {
    ScratchFolder folder("kelwise-drill-program");
    DrillProgramRun run(folder.Path());
    TDAXMidiEventGrid& grid = *run.Window().Patterns().GrooveGrid;
    BeatClock& clock = run.Context().beatClock;
    ASSERT_EQ(grid.ChannelCount(), 9);
    const int h = grid.RowHeight();
    // Column 1 (beat 0, sub-beat 1) of row 0 and of the empty drum row 5.
    const int x = TDAXMidiEventGrid::kCellsLeft + TDAXMidiEventGrid::kColumnWidth * 3 / 2;
    const struct {
        int row;
        std::vector<int> values;
    } rows[] = {{0, {2, 4, 8, 0}}, {5, {1, 0}}};
    for (const auto& r : rows) {
        for (int value : r.values) {
            ClickCell(grid, x, r.row * h + h / 2);
            EXPECT_EQ(run.Context().grooveGrid.Groove().Cell(r.row, 1), value) << r.row;
            EXPECT_EQ(clock.Lock()->cells[static_cast<std::size_t>(r.row)][1], value) << r.row;
            // Every edit is saved into the selected slot at once.
            const std::string slot = run.User().GetString(PatternVariable(0), "");
            EXPECT_EQ(slot.find(std::to_string(r.row) + ".0.1="),
                      value == 0
                          ? std::string::npos
                          : slot.find(std::to_string(r.row) + ".0.1=" + std::to_string(value)));
        }
    }
    // Left of the cells nothing changes.
    const std::string before = run.User().GetString(PatternVariable(0), "");
    ClickCell(grid, TDAXMidiEventGrid::kCellsLeft, h / 2);
    EXPECT_EQ(run.Context().grooveGrid.Groove().Cell(0, 0), 2);
    EXPECT_EQ(run.User().GetString(PatternVariable(0), ""), before);

    // Metres outside 2..8 beats and 3..4 sub-beats are not taken.
    const QSize size = grid.size();
    grid.SetBeats(9);
    grid.SetBeatDiv(2);
    EXPECT_EQ(grid.size(), size);
    const int fixedWidth = TDAXMidiEventGrid::kCellsLeft + 1 + TDAXMidiEventGrid::kVolumeNoteWidth;
    EXPECT_EQ(grid.width(), 4 * 4 * TDAXMidiEventGrid::kColumnWidth + fixedWidth);
    // Pan knobs on the chord and bass rows only.
    for (int row = 0; row < 9; ++row) {
        EXPECT_EQ(!grid.PanKnob(row)->isHidden(), row < 3) << row;
    }

    // The metre choice loads that metre's groove.
    run.Window().Patterns().rbMetre[3]->click();
    EXPECT_EQ(run.Core().Patterns().Patterns().metre, 3);
    EXPECT_EQ(grid.width(), 2 * 3 * TDAXMidiEventGrid::kColumnWidth + fixedWidth);
    EXPECT_EQ(Get(run.User(), setting::kGrooveSlot), 3);
    // Restoring asks first.
    run.base.dialogs.answer = false;
    run.Window().Patterns().btnRestore->click();
    ASSERT_EQ(run.base.dialogs.questions.size(), 1u);
    EXPECT_EQ(run.base.dialogs.questions[0],
              "This will replace this pattern with the default. Continue?");
    run.Close();
}

// Without a mouse: the arrows move the framed cell, Space and Enter cycle it as a click does.
TEST(DrillProgram, GrooveGridCellsAreSetByKeyboard) {
    ScratchFolder folder("kelwise-drill-program");
    DrillProgramRun run(folder.Path());
    TDAXMidiEventGrid& grid = *run.Window().Patterns().GrooveGrid;
    const GrooveModel& groove = run.Context().grooveGrid.Groove();
    EXPECT_EQ(grid.focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    const auto press = [&](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&grid, &event);
    };
    // Row 5 (an empty drum row), column 1, reached from the first cell.
    struct Step {
        int key;
        int row;
        int column;
    };
    const Step moves[] = {{Qt::Key_Up, 0, 0},     {Qt::Key_Left, 0, 0}, {Qt::Key_Right, 0, 1},
                          {Qt::Key_Down, 1, 1},   {Qt::Key_Down, 2, 1}, {Qt::Key_Down, 3, 1},
                          {Qt::Key_Down, 4, 1},   {Qt::Key_Down, 5, 1}, {Qt::Key_End, 5, 15},
                          {Qt::Key_Right, 5, 15}, {Qt::Key_Home, 5, 0}, {Qt::Key_Right, 5, 1}};
    for (const Step& step : moves) {
        press(step.key);
        EXPECT_EQ(grid.FocusRow(), step.row) << step.key;
        EXPECT_EQ(grid.FocusColumn(), step.column) << step.key;
    }
    ASSERT_EQ(groove.Cell(5, 1), 0);
    press(Qt::Key_Space);
    EXPECT_EQ(groove.Cell(5, 1), 1);
    EXPECT_EQ(run.Context().beatClock.Lock()->cells[5][1], 1);
    EXPECT_NE(run.User().GetString(PatternVariable(0), "").find("5.0.1=1"), std::string::npos);
    press(Qt::Key_Return);
    EXPECT_EQ(groove.Cell(5, 1), 0);
    // Down stops at the last row; a click moves the framed cell to the cell clicked.
    for (int i = 0; i < 12; ++i) {
        press(Qt::Key_Down);
    }
    EXPECT_EQ(grid.FocusRow(), grid.ChannelCount() - 1);
    ClickCell(grid, TDAXMidiEventGrid::kCellsLeft + 3 * TDAXMidiEventGrid::kColumnWidth + 5,
              grid.RowHeight() / 2);
    EXPECT_EQ(grid.FocusRow(), 0);
    EXPECT_EQ(grid.FocusColumn(), 3);
    // A shorter metre leaves no framed cell beyond its last column.
    run.Window().Patterns().rbMetre[2]->click();
    press(Qt::Key_End);
    EXPECT_EQ(grid.FocusColumn(), groove.Columns() - 1);
    run.Close();
}

// The built-in 4/4 groove mutes its bass and two toms: the rows say so, and turning the volume
// up brings the row in.
TEST(DrillProgram, MutedGrooveRowsAreGreyedAndNamedWithTheirVolume) {
    ScratchFolder folder("kelwise-drill-program");
    DrillProgramRun run(folder.Path());
    TDAXMidiEventGrid& grid = *run.Window().Patterns().GrooveGrid;
    ASSERT_EQ(run.Core().Patterns().Patterns().metre, 0);
    const GrooveModel& groove = run.Context().grooveGrid.Groove();
    for (int row = 0; row < grid.ChannelCount(); ++row) {
        EXPECT_EQ(grid.RowLabel(row)->isEnabled(), groove.Volume(row) > 0) << row;
    }
    EXPECT_FALSE(grid.RowLabel(2)->isEnabled()) << "the 4/4 bass starts muted";
    EXPECT_EQ(TDAXMidiEventGrid::VolumeNote(0), "0 (muted)");
    EXPECT_EQ(TDAXMidiEventGrid::VolumeNote(78), "78");
    grid.VolumeKnob(2)->SetPosition(78);
    EXPECT_EQ(groove.Volume(2), 78);
    EXPECT_TRUE(grid.RowLabel(2)->isEnabled());
    EXPECT_EQ(grid.VolumeKnob(2)->toolTip(), "Volume 78");
    run.Close();
}

// Test on the Patterns tab plays the groove with a playhead on the grid, beat by beat.
TEST(DrillProgram, ThePatternTestShowsAPlayheadOnTheGrid) {
    ScratchFolder folder("kelwise-drill-program");
    DrillProgramRun run(folder.Path());
    run.Window().Core().ShowTab(kTabPatterns);
    run.Pump(20);
    PatternsPage& page = run.Window().Patterns();
    TDAXMidiEventGrid& grid = *page.GrooveGrid;
    EXPECT_EQ(grid.Playhead(), -1);
    page.btnTest->click();
    std::set<int> beats;
    bool shot = false;
    run.Pump(DrillRunner::kLeadInMs + 4000, [&] {
        if (grid.Playhead() >= 0) {
            beats.insert(grid.Playhead());
            if (!shot && grid.Playhead() == 2) {
                shot = true;
                run.Shot("patterns-test");
            }
        }
    });
    EXPECT_EQ(beats, (std::set<int>{0, 1, 2, 3}));
    page.btnStop->click();
    run.Pump(10);
    EXPECT_EQ(grid.Playhead(), -1);
    run.Close();
}

TEST(DrillProgram, ADrumSoundChangedWhilePlayingReleasesTheOldNoteFirst) {
    GrooveModel groove;
    BeatClock clock;
    GrooveEditor editor(groove, clock);
    TDAXMidiEventGrid grid(editor);
    grid.InitTracks();
    ReadGrooveText(groove, DefaultGrooveText(0));
    grid.ShowGroove();
    StartGroove(groove, clock);
    clock.SetMetre(1, 4, 4);
    clock.LoadTestSequence();
    clock.Lock()->freeRunning = true;
    clock.SetTempo(120);
    clock.Reset();
    clock.LoadCurrentNotes();
    // Drum1 (row 3) plays 22 + 35 = 57 on every beat; it changes to 5 + 35 = 40.
    constexpr std::int64_t kChange = 1'100'000'000;
    SeededRandom random(7);
    OfflinePlayer player(clock, nullptr, random);
    player.At(kChange, [&grid] { grid.SoundList(3)->setCurrentIndex(5); });
    player.StopAt(3 * kNsPerSecond);
    const std::vector<TimedMessage> messages = player.Play(0);

    bool released = false;
    bool struck = false;
    for (const TimedMessage& m : messages) {
        const int status = static_cast<int>(m.word & 0xFF);
        const int note = static_cast<int>((m.word >> 8) & 0x7F);
        const int velocity = static_cast<int>((m.word >> 16) & 0x7F);
        if (m.time < kChange || (status & 0x0F) != 9) {
            continue;
        }
        const bool on = (status & 0xF0) == 0x90 && velocity > 0;
        if (!on && note == 57) {
            released = true;
        }
        if (on) {
            EXPECT_NE(note, 57);
            if (note == 40) {
                EXPECT_TRUE(released);
                struck = true;
            }
        }
    }
    EXPECT_TRUE(struck);
}

// --- drill export

constexpr std::string_view kExportLink =
    "ChordDrillX@2Name=maj;Chord=-02220;Finger=-01230;Root=1;,Name=m;Chord=-02210;Finger=-02310;"
    "Root=1;";

TEST(DrillExport, AMidiFileWithTempoCountInChannelsAndChords) {
    ScratchFolder folder("kelwise-export");
    TDataItem profile;
    std::string error;
    PlayedDrill played;
    ASSERT_TRUE(PlayDrillOffline(kExportLink, profile, 11, played, error)) << error;
    // Without a stored tempo the profile's default holds: 90 (no default stored either).
    EXPECT_EQ(played.tempo, 90);
    const std::filesystem::path file = folder / "drill.mid";
    ASSERT_TRUE(ExportDrill(kExportLink, file, profile, 11, error)) << error;

    MidiFile midi;
    ASSERT_TRUE(ReadMidiFile(ReadBytes(file), midi));
    EXPECT_EQ(midi.format, 0);
    EXPECT_EQ(midi.tracks, 1);
    EXPECT_EQ(midi.division, kExportDivision);
    EXPECT_EQ(midi.tempo, 60'000'000 / 90);
    EXPECT_TRUE(midi.ended);

    std::vector<MidiEvent> ons;
    std::map<int, int> perChannel;
    for (const MidiEvent& e : midi.events) {
        if ((e.status & 0xF0) == 0x90 && e.data2 > 0) {
            ons.push_back(e);
            ++perChannel[e.status & 0x0F];
        }
    }
    // The count-in: four clicks a quarter note apart, then the groove a beat later.
    ASSERT_GT(ons.size(), 8u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ons[i].status, 0x99);
        EXPECT_EQ(ons[i].data1, 37);
        if (i > 0) {
            const auto gap = ons[i].tick - ons[i - 1].tick;
            EXPECT_LE(std::abs(gap - kExportDivision), 2) << gap;
        }
    }
    EXPECT_NE(ons[4].data1, 37);
    // The strummed and the held chord and the drums of the default groove (its bass is
    // silent).
    EXPECT_GT(perChannel[0], 0);
    EXPECT_GT(perChannel[1], 0);
    EXPECT_GT(perChannel[9], 4);
    // Every strum is one of the drill's two shapes at some fret: A major's intervals from its
    // root (0 7 12 16 19) or A minor's (0 7 12 15 19).
    const std::set<std::vector<int>> shapes = {{0, 7, 12, 16, 19}, {0, 7, 12, 15, 19}};
    std::vector<std::vector<int>> strums;
    std::int64_t strumStart = -1000;
    for (const MidiEvent& e : ons) {
        if ((e.status & 0x0F) != 0) {
            continue;
        }
        if (e.tick - strumStart > kExportDivision / 16) {
            strums.emplace_back();
            strumStart = e.tick;
        }
        strums.back().push_back(e.data1);
    }
    ASSERT_GE(strums.size(), static_cast<std::size_t>(played.steps));
    for (std::vector<int> strum : strums) {
        std::sort(strum.begin(), strum.end());
        for (int& note : strum) {
            note -= strum.front() == note ? 0 : strum.front();
        }
        strum.front() = 0;
        EXPECT_TRUE(shapes.contains(strum));
    }
    // Double time plays every step twice: the whole run lasts the steps' bars after the
    // count-in.
    const std::int64_t bars = 2 * played.steps;
    const std::int64_t expected = (4 + bars * 4) * kExportDivision;
    EXPECT_NEAR(static_cast<double>(ons.back().tick), static_cast<double>(expected),
                static_cast<double>(kExportDivision));

    // Not a drill link, or a file kind that is not offered.
    EXPECT_FALSE(ExportDrill("MSG:20,1", folder / "x.mid", profile, 1, error));
    EXPECT_FALSE(ExportDrill(kExportLink, folder / "x.ogg", profile, 1, error));
    EXPECT_EQ(error, "the file must end in .mid or .wav");
}

TEST(DrillExport, AWavFileThatSoundsAfterTheCountIn) {
    if (FindSoundFont().empty()) {
        GTEST_SKIP() << "no SoundFont installed";
    }
    ScratchFolder folder("kelwise-export");
    TDataItem profile;
    SetItemTempo(profile, "2", 200);
    std::string error;
    const std::string link = "ChordDrill@4Name=maj;Chord=-02220;Finger=-01230;Root=1;MaxAtoms=2;";
    const std::filesystem::path file = folder / "drill.wav";
    ASSERT_TRUE(ExportDrill(link, file, profile, 5, error)) << error;
    const std::string bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 4), "WAVE");
    const auto sample = [&bytes](std::size_t frame) {
        const std::size_t at = 44 + frame * 4;
        return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                         (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    const std::size_t frames = (bytes.size() - 44) / 4;
    // The first click sounds a tenth of a sub-beat in (at 200 beats a minute 7.5 ms, plus the
    // sound's attack), the groove four beats later; nothing clips.
    std::size_t first = 0;
    while (first < frames && std::abs(static_cast<int>(sample(first))) < 300) {
        ++first;
    }
    EXPECT_NEAR(static_cast<double>(first) / 44100.0, 0.02, 0.015);
    int clicks = 0;
    int groove = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        const int level = std::abs(static_cast<int>(sample(f)));
        (f < 44100 * 12 / 10 ? clicks : groove) =
            std::max(f < 44100 * 12 / 10 ? clicks : groove, level);
    }
    EXPECT_GT(clicks, 1000);
    EXPECT_GT(groove, clicks);
    const int loudest = groove;
    EXPECT_LT(loudest, 32767);
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(DrillExport, AFullDiskLeavesTheOldFileAndNoPartOfTheNew) {
    ScratchFolder folder("kelwise-export");
    TDataItem profile;
    SetItemTempo(profile, "2", 200);
    const std::string wavLink =
        "ChordDrill@4Name=maj;Chord=-02220;Finger=-01230;Root=1;MaxAtoms=2;";
    struct Case {
        const char* file;
        std::string link;
        std::size_t room;
    };
    std::vector<Case> cases = {{"drill.mid", std::string(kExportLink), 100}};
    if (!FindSoundFont().empty()) {
        cases.push_back({"drill.wav", wavLink, 200000});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path file = folder / c.file;
        std::ofstream(file) << "the drill exported last week";
        std::string error;
        {
            const FileSizeLimit nearlyFull(c.room);
            EXPECT_FALSE(ExportDrill(c.link, file, profile, 3, error));
        }
        EXPECT_NE(error.find("cannot write '" + file.string()), std::string::npos) << error;
        EXPECT_NE(error.find("File too large"), std::string::npos) << error;
        EXPECT_EQ(ReadBytes(file), "the drill exported last week");
        EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{c.file});
        std::filesystem::remove(file);
    }
}

TEST(DrillExport, AWavFileGoesToTheDiskWhileItIsRendered) {
    if (FindSoundFont().empty()) {
        GTEST_SKIP() << "no SoundFont installed";
    }
    ScratchFolder folder("kelwise-export");
    TDataItem profile;
    SetItemTempo(profile, "4", 200);
    const std::filesystem::path file = folder / "drill.wav";
    std::uintmax_t halfway = 0;
    std::string error;
    // Halfway through, half of the file is in its temporary file beside the target already:
    // the samples are not held until the end.
    ASSERT_TRUE(ExportDrill("ChordDrill@4Name=maj;Chord=-02220;Finger=-01230;Root=1;MaxAtoms=4;",
                            file, profile, 5, error,
                            [&](int percent) {
                                if (percent == 50) {
                                    for (const auto& entry :
                                         std::filesystem::directory_iterator(folder.Path())) {
                                        halfway = entry.file_size();
                                    }
                                }
                            }))
        << error;
    const std::uintmax_t size = std::filesystem::file_size(file);
    EXPECT_GT(halfway, size * 2 / 5);
    EXPECT_LT(halfway, size * 3 / 5);
}

TEST(DrillExport, ALinkOfMoreChordsThanADrillHoldsIsRefused) {
    const std::string record = "Name=maj;Chord=-02220;Finger=-01230;Root=1;";
    std::string twelve;
    for (int i = 0; i < TDAXDrill::kChordLimit; ++i) {
        twelve += record + ",";
    }
    TDataItem profile;
    PlayedDrill played;
    std::string error;
    EXPECT_TRUE(PlayDrillOffline("ChordDrillX@2" + twelve, profile, 1, played, error)) << error;
    EXPECT_FALSE(
        PlayDrillOffline("ChordDrillX@2" + twelve + ", ," + record, profile, 1, played, error));
    EXPECT_EQ(error, "a drill holds at most 12 chords; this link names 13");
}

}  // namespace
}  // namespace kelwise
