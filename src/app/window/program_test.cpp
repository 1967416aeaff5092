// The program from start to end, off screen: the real window and core on a platform of fakes
// (virtual time, a recording MIDI output, scripted dialogs) in a temporary data folder.
#include "app/window/window_program.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <csignal>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>

#include "app/window/main_window.h"
#include "app/window/splash_window.h"
#include "app/window/termination_signals.h"
#include "app/window/window_test_support.h"
#include "chords/picture_test_support.h"
#include "content/built_in_content.h"
#include "content/file_coll.h"
#include "practice/chord_groups.h"
#include "practice/practice_history_test_support.h"
#include "practice/progress_page.h"
#include "practice/user_settings.h"
#include "testing/test_application.h"
#include "widgets/knob.h"
#include "widgets/legacy_html.h"
#include "widgets/slider.h"

namespace kelwise {
namespace {

using testing::NoteOn;
using testing::NoteOns;

// The window system's application object, made before any test runs.
const QApplication& kApplication = TestApplication();

struct ProgramRun : testing::WindowRun {
    using WindowRun::WindowRun;

    // A link click as the viewer delivers it.
    void Click(ViewerId viewer, std::string_view link) {
        HtmlView& view = Window().View(viewer);
        ASSERT_TRUE(view.OnLinkClick);
        view.OnLinkClick(link);
    }
    std::vector<NoteOn> Notes() const { return NoteOns(base.output, kAuditionChannel); }
};

std::vector<std::int64_t> ResetMs(const RecordingOutput& output) {
    std::vector<std::int64_t> ms;
    for (std::int64_t ns : output.ResetTimes()) {
        ms.push_back(ns / 1'000'000);
    }
    return ms;
}

// Every picture a viewer's page names, asked of the viewer's source as the viewer asks.
void ExpectEveryPictureAnswered(TfmORB& window, ViewerId id) {
    HtmlView& view = window.View(id);
    const NormalisedHtml page = NormaliseLegacyHtml(view.Html());
    ASSERT_FALSE(page.images.empty()) << ViewerName(id);
    for (const PageImage& image : page.images) {
        std::string bytes;
        ASSERT_TRUE(view.OnImageRequest(image.name, bytes)) << ViewerName(id) << ": " << image.name;
        EXPECT_FALSE(QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                      static_cast<int>(bytes.size()))
                         .isNull())
            << image.name;
    }
}

TEST(Program, FromAnEmptyFolderThroughTheTabsAndBack) {
    ScratchFolder folder("kelwise-program");
    {
        ProgramRun run(folder.Path());
        // First start: the course at page 1 on the first tab, the user file written.
        EXPECT_TRUE(std::filesystem::exists(folder / kUserFileName));
        EXPECT_EQ(run.Window().Pages().currentIndex(), kTabCourse);
        EXPECT_EQ(run.Core().Course().CurrentPage(), 1);
        EXPECT_NE(run.Window().View(ViewerId::CourseMain).toPlainText().indexOf("Welcome"), -1);
        EXPECT_EQ(run.Window().windowTitle(), "Kelwise");

        // "MSG:20,23" in the course opens archive chord 23 and plays it on channel 14: an
        // arpeggio from the lowest string, the strum, and the release 3.5 s later.
        const TDAXChord chord = *run.program.Context().archive.Get(23);
        const std::int64_t start = run.base.scheduler.TickMs();
        run.Click(ViewerId::CourseMain, "MSG:20,23");
        run.Pump(8000);
        EXPECT_EQ(run.Core().Archive().WorkingChord.FretString(), chord.FretString());
        EXPECT_EQ(run.Window().Archive().lblName->text().toStdString(), chord.Name);
        const std::vector<NoteOn> notes = run.Notes();
        const int strings = chord.PlayedCount();
        ASSERT_EQ(notes.size(), 2u * static_cast<std::size_t>(strings));
        for (int i = 0; i < strings; ++i) {
            EXPECT_EQ(notes[static_cast<std::size_t>(i)].note,
                      notes[static_cast<std::size_t>(i + strings)].note);
        }
        const std::int64_t arpeggioGap = notes[1].ms - notes[0].ms;
        const std::int64_t strumGap = notes[static_cast<std::size_t>(strings) + 1].ms -
                                      notes[static_cast<std::size_t>(strings)].ms;
        EXPECT_EQ(arpeggioGap, kArpeggioNoteGap);
        EXPECT_EQ(strumGap, kStrumNoteGap);
        const std::vector<std::int64_t> resets = ResetMs(run.base.output);
        ASSERT_EQ(resets.size(), 2u);
        EXPECT_EQ(resets[1] - notes.back().ms, kStrumNoteGap + kReleaseDelay);
        EXPECT_GT(notes.front().ms, start);

        // The same link on the 100 Chords page is the groups' business.
        run.base.output.Clear();
        run.Core().Archive().WorkingChord = TDAXChord();
        run.Click(ViewerId::Hundred, "MSG:20,23");
        run.Pump(4000);
        EXPECT_TRUE(run.Notes().empty());
        EXPECT_EQ(run.Core().Archive().WorkingChord.PlayedCount(), 0);

        // A key and a type link rebuild the finder.
        run.Click(ViewerId::Find, "FINDER_CHORD_KEY=30");
        run.Click(ViewerId::Find, "FINDER_CHORD_TYPE=m7");
        const std::string& finder = run.Window().View(ViewerId::Find).Html();
        EXPECT_NE(finder.find("<td bgcolor=yellow><b>Eb</b></td>"), std::string::npos)
            << finder.substr(0, 600);
        EXPECT_NE(finder.find("FINDSEL:ADDCHORD:Name=m7;"), std::string::npos);

        // Every picture of the archive, the 100 Chords page with its map and the finder.
        for (ViewerId id : {ViewerId::Archive, ViewerId::Hundred, ViewerId::Map, ViewerId::Find,
                            ViewerId::ChordDrills}) {
            ExpectEveryPictureAnswered(run.Window(), id);
        }

        // The user goes to Setup and closes the window.
        run.Window().Pages().setCurrentIndex(kTabSetup);
        run.Close();
        EXPECT_TRUE(run.base.dialogs.messages.empty());
    }
    ProgramRun next(folder.Path());
    EXPECT_EQ(Get(next.User(), setting::kActiveTab), kTabSetup);
    EXPECT_EQ(next.Window().Pages().currentIndex(), kTabSetup);
    next.Close();
}

TEST(Program, ASecondAuditionSilencesTheFirst) {
    ScratchFolder folder("kelwise-program");
    ProgramRun run(folder.Path());
    run.base.output.Clear();
    run.Click(ViewerId::Archive, "MSG:88,23");
    run.Pump(100);
    run.Click(ViewerId::Archive, "MSG:88,40");
    const std::int64_t second = run.base.scheduler.TickMs();
    run.Pump(8000);

    const std::vector<NoteOn> notes = run.Notes();
    ASSERT_FALSE(notes.empty());
    // One note of the first chord, then only the second, reset before its first note.
    EXPECT_LT(notes[0].ms, second);
    for (std::size_t i = 1; i < notes.size(); ++i) {
        EXPECT_GE(notes[i].ms, second) << i;
    }
    const std::vector<std::int64_t> resets = ResetMs(run.base.output);
    ASSERT_EQ(resets.size(), 3u);
    EXPECT_GE(resets[1], second);
    EXPECT_LE(resets[1], notes[1].ms);
    // The second chord's release is not cancelled by the first.
    EXPECT_EQ(resets[2] - notes.back().ms, kStrumNoteGap + kReleaseDelay);
    EXPECT_EQ(notes.size(), 1u + 2u * static_cast<std::size_t>(
                                          run.program.Context().archive.Get(40)->PlayedCount()));
    run.Close();
}

TEST(Program, ATerminationSignalClosesTheWindowAndKeepsWhatTheUserDid) {
    ScratchFolder folder("kelwise-program");
    {
        ProgramRun run(folder.Path());
        bool closed = false;
        const TerminationSignals endOnSignal([&] {
            closed = true;
            run.Window().close();
        });
        ASSERT_TRUE(endOnSignal.Active());
        run.Window().Pages().setCurrentIndex(kTabFinder);
        std::raise(SIGTERM);
        run.Pump(10);
        EXPECT_TRUE(closed);
        EXPECT_FALSE(run.Window().isVisible());
    }
    ProgramRun next(folder.Path());
    EXPECT_EQ(next.Window().Pages().currentIndex(), kTabFinder);
}

// Every control a tab page or the drill panel shows, reached by Tab; the spin arrows of the
// number editors are left out, as their editor's arrow keys do what they do.
TEST(Program, TheKeyboardReachesEveryControlAndTheKeysAreShown) {
    ScratchFolder folder("kelwise-keys");
    ProgramRun run(folder.Path());
    TfmORB& window = run.Window();
    const auto expectTabReachable = [](QWidget& area, const std::string& where) {
        int controls = 0;
        for (QWidget* w : area.findChildren<QWidget*>()) {
            const bool control = dynamic_cast<QAbstractButton*>(w) || dynamic_cast<QComboBox*>(w) ||
                                 dynamic_cast<QLineEdit*>(w) || dynamic_cast<TSlider*>(w) ||
                                 dynamic_cast<TKnob*>(w) || dynamic_cast<HtmlView*>(w);
            if (!control || !w->isVisibleTo(&area) || !w->isEnabled()) {
                continue;
            }
            ++controls;
            EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus)
                << where << ": " << w->metaObject()->className() << " "
                << w->objectName().toStdString() << " '"
                << (dynamic_cast<QAbstractButton*>(w)
                        ? dynamic_cast<QAbstractButton*>(w)->text().toStdString()
                        : std::string())
                << "'";
        }
        EXPECT_GT(controls, 0) << where;
    };
    QTabWidget& pages = window.Pages();
    for (int i = 0; i < pages.count(); ++i) {
        pages.setCurrentIndex(i);
        run.Pump(10);
        expectTabReachable(*pages.widget(i), pages.tabText(i).toStdString());
        EXPECT_TRUE(pages.tabToolTip(i).contains("Ctrl+Tab")) << i;
    }
    expectTabReachable(window.Drill(), "drill panel");
    for (const char* key : {"Esc", "1 Hard", "4 Mastered", "R repeats", "X exits"}) {
        EXPECT_TRUE(window.Drill().toolTip().contains(key)) << key;
    }
}

TEST(Program, AKnowledgeMapCellTakesTheHundredPageToItsPair) {
    ScratchFolder folder("kelwise-program");
    ProgramRun run(folder.Path());
    run.Window().Pages().setCurrentIndex(kTab100);
    run.Pump(50);
    HtmlView& hundred = run.Window().View(ViewerId::Hundred);
    QScrollBar& bar = *hundred.verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    // Each cell goes to its own pair, further down the page for a later pair.
    std::vector<int> positions;
    for (const char* cell : {"Group10", "Group30", "Group49", "Group0"}) {
        run.Click(ViewerId::Map, cell);
        run.Pump(10);
        positions.push_back(bar.value());
    }
    EXPECT_GT(positions[1], positions[0]);
    EXPECT_GT(positions[2], positions[1]);
    EXPECT_LT(positions[3], positions[0]);
    EXPECT_GT(positions[0], 0);
    // The pair's first chord number (21 for pair 10) stands at the top of the view.
    run.Click(ViewerId::Map, "Group10");
    run.Pump(10);
    EXPECT_EQ(bar.value(), positions[0]);
    const int top = hundred.cursorForPosition(QPoint(10, 10)).position();
    EXPECT_NE(hundred.document()->toPlainText().mid(top, 80).indexOf("21"), -1);
}

// The Progress page takes the 100 Chords page's place from its Today section and from the map's
// help, with all its charts, and its link back returns the groups' page where it was left.
TEST(Program, TheProgressPageOpensFromTheHundredPageAndTheMapsHelpAndLeadsBack) {
    ScratchFolder folder("kelwise-program");
    ProgramRun run(folder.Path());
    run.Window().Pages().setCurrentIndex(kTab100);
    run.Pump(50);
    TGroups groups;
    groups.LoadForProfile(run.User());
    groups.NumberChords();
    testing::FillThreeMonths(run.User(), PlanCatalogue(groups), run.base.scheduler.NowDays());
    run.Core().RebuildHundredPage();
    run.Pump(10);
    HtmlView& hundred = run.Window().View(ViewerId::Hundred);
    ASSERT_NE(hundred.Html().find("\"Progress\""), std::string::npos);
    run.Click(ViewerId::Map, "Group30");
    run.Pump(10);
    const int groupsScroll = hundred.verticalScrollBar()->value();
    ASSERT_GT(groupsScroll, 0);

    run.Click(ViewerId::Hundred, "Progress");
    run.Pump(10);
    EXPECT_NE(hundred.Html().find("Your progress"), std::string::npos);
    EXPECT_NE(hundred.Html().find("Days practised</td><td align=right><b>72<"), std::string::npos);
    EXPECT_EQ(hundred.verticalScrollBar()->value(), 0);
    ExpectEveryPictureAnswered(run.Window(), ViewerId::Hundred);
    EXPECT_EQ(NormaliseLegacyHtml(hundred.Html()).images.size(), 4U);
    run.Shot("progress-page");
    hundred.verticalScrollBar()->setValue(hundred.verticalScrollBar()->maximum() / 2);
    run.Shot("progress-page-middle");
    hundred.verticalScrollBar()->setValue(hundred.verticalScrollBar()->maximum());
    run.Shot("progress-page-end");

    // The charts take the viewer's width, and follow it when the window is resized, with the
    // page kept where it was scrolled to.
    const auto chartWidth = [&hundred] {
        const std::string& html = hundred.Html();
        const std::size_t at = html.find("PROGRESS?calendar;Width=");
        return at == std::string::npos ? 600 : std::atoi(html.c_str() + at + 24);
    };
    EXPECT_EQ(chartWidth(), ProgressChartWidthForViewer(hundred.width()));
    EXPECT_GT(chartWidth(), 600);
    const int before = chartWidth();
    const int scrolled = hundred.verticalScrollBar()->value();
    run.Window().resize(run.Window().width() - 200, run.Window().height());
    run.Pump(10);
    EXPECT_EQ(chartWidth(), ProgressChartWidthForViewer(hundred.width()));
    EXPECT_LT(chartWidth(), before);
    EXPECT_GT(hundred.verticalScrollBar()->value(), scrolled / 2);
    ExpectEveryPictureAnswered(run.Window(), ViewerId::Hundred);

    run.Click(ViewerId::Hundred, "ProgressBack");
    run.Pump(10);
    EXPECT_NE(hundred.Html().find("Start the plan"), std::string::npos);
    EXPECT_EQ(hundred.verticalScrollBar()->value(), groupsScroll);

    run.Click(ViewerId::Map, "HELP");
    run.Pump(10);
    ASSERT_NE(run.Window().View(ViewerId::Map).Html().find("\"PROGRESS\""), std::string::npos);
    run.Click(ViewerId::Map, "PROGRESS");
    run.Pump(10);
    EXPECT_NE(hundred.Html().find("Your progress"), std::string::npos);
    // A cell of the map goes to its pair on the groups' page.
    run.Click(ViewerId::Map, "Group30");
    run.Pump(10);
    EXPECT_NE(hundred.Html().find("Start the plan"), std::string::npos);
    EXPECT_EQ(hundred.verticalScrollBar()->value(), groupsScroll);
}

TEST(Program, AltF4AndCtrlQCloseTheWindowAsTheCloseButtonDoes) {
    const std::pair<int, Qt::KeyboardModifiers> keys[] = {{Qt::Key_F4, Qt::AltModifier},
                                                          {Qt::Key_Q, Qt::ControlModifier}};
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(key);
        ScratchFolder folder("kelwise-program");
        {
            ProgramRun run(folder.Path());
            run.Window().Pages().setCurrentIndex(kTabFinder);
            // From a page's viewer, which has the focus as the user works.
            run.Window().View(ViewerId::Find).setFocus();
            run.Pump(10);
            run.Key(key, modifiers);
            run.Pump(10);
            EXPECT_FALSE(run.Window().isVisible());
        }
        // Saved as at every close.
        ProgramRun next(folder.Path());
        EXPECT_EQ(next.Window().Pages().currentIndex(), kTabFinder);
    }
}

// On a screen of twice the density the splash shows a picture drawn twice as fine, at the
// window's same size; on other screens the picture of the window's size.
TEST(Program, TheSplashIsDrawnAtTheScreensDensity) {
    TFileColl pictures;
    ASSERT_TRUE(LoadBuiltIn(pictures, "FileColl1"));
    TfmSplash normal(pictures, 1.0);
    TfmSplash dense(pictures, 2.0);
    EXPECT_EQ(normal.Picture().size(), QSize(TfmSplash::kWidth, TfmSplash::kHeight));
    EXPECT_EQ(dense.Picture().size(), normal.Picture().size() * 2);
    EXPECT_EQ(dense.size(), normal.size());
    // Detail finer than a pixel of the layout: the title's and the fingers' edges.
    EXPECT_GT(FineDetail(dense.Picture()), 500);
}

TEST(Program, WindowOptions) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        bool splash;
        int tab;
    };
    const Case cases[] = {
        {{}, true, true, -1},
        {{"NoSplash"}, true, false, -1},
        {{"xnosplashx", "--data-dir", "d"}, true, false, -1},
        {{"--data-dir", "d", "--nosplash"}, true, false, -1},
        {{"--screenshot", "finder", "-o", "f.png"}, true, true, kTabFinder},
        {{"--screenshot", "100", "--click", "MSG:20,23", "-o", "f.PNG"}, true, true, kTab100},
        {{"--screenshot", "finder", "-o", "f.bmp"}, false, true, -1},
        {{"--screenshot", "kitchen", "-o", "f.png"}, false, true, -1},
        {{"--screenshot", "course"}, false, true, -1},
        {{"-o", "f.png"}, false, true, -1},
        {{"--nosplash", "--bogus"}, false, true, -1},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& a : c.args) {
            trace += a + " ";
        }
        SCOPED_TRACE(trace);
        std::string error;
        const std::optional<WindowOptions> options = ReadWindowOptions(c.args, "d", error);
        ASSERT_EQ(options.has_value(), c.ok) << error;
        if (!options) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(options->splash, c.splash);
        EXPECT_EQ(options->screenshot ? options->screenshot->tab : -1, c.tab);
    }
}

}  // namespace
}  // namespace kelwise
