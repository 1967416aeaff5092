// What a user clicks is big enough to hit: on a 1600 x 1000 window at scale 1 every drill link,
// knowledge map cell, rating choice, groove cell and knob is at least 20 pixels in its smaller
// side, and the beat strip's cells are that tall.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include "app/core/drill_launch.h"
#include "app/core/drill_runner.h"
#include "app/window/drill_panel.h"
#include "app/window/main_window.h"
#include "app/window/midi_event_grid.h"
#include "app/window/patterns_page.h"
#include "app/window/window_test_support.h"
#include "base/command_codes.h"
#include "testing/scratch_folder.h"
#include "testing/test_application.h"

namespace kelwise {
namespace {

const QApplication& kApplication = TestApplication();
constexpr int kMinTarget = 20;
const QSize kScreen(1600, 1000);

struct LinkTarget {
    std::string href;
    double width = 0;
    double height = 0;
};

// The area of each link as the viewer hit-tests it: the characters of one run of the link in a
// paragraph (an image is one character), each as wide as it is drawn and as high as its line;
// a link over two lines (a picture with its caption under it) is the box around both. The link
// is named by what the viewer finds under the middle of its first character.
std::vector<LinkTarget> LinkTargets(HtmlView& view) {
    std::vector<LinkTarget> targets;
    QTextDocument* doc = view.document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        QString href;
        QRectF box;
        std::string link;
        const auto piece = [&](int at) {
            const QTextLine line = layout->lineForTextPosition(at);
            QTextCursor cursor(doc);
            cursor.setPosition(block.position() + at);
            const QRect place = view.cursorRect(cursor);
            return QRectF(place.left(), place.top(), line.cursorToX(at + 1) - line.cursorToX(at),
                          line.height());
        };
        const auto close = [&] {
            if (!href.isEmpty()) {
                targets.push_back({link, box.width(), box.height()});
            }
            href.clear();
            box = QRectF();
        };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString here =
                fragment.charFormat().isAnchor() ? fragment.charFormat().anchorHref() : QString();
            const int from = fragment.position() - block.position();
            if (here != href) {
                close();
                href = here;
                if (!href.isEmpty()) {
                    const std::string* found = view.LinkAt(piece(from).center().toPoint());
                    link = found != nullptr ? *found : href.toStdString();
                }
            }
            for (int at = from; !here.isEmpty() && at < from + fragment.length(); ++at) {
                box = box.isNull() ? piece(at) : box.united(piece(at));
            }
        }
        close();
    }
    return targets;
}

// The links whose target starts with `prefix`; at least one.
std::vector<LinkTarget> Targets(HtmlView& view, std::string_view prefix) {
    std::vector<LinkTarget> found;
    for (const LinkTarget& target : LinkTargets(view)) {
        if (target.href.starts_with(prefix)) {
            found.push_back(target);
        }
    }
    EXPECT_FALSE(found.empty()) << prefix;
    return found;
}

void ExpectBigEnough(const std::vector<LinkTarget>& targets) {
    for (const LinkTarget& t : targets) {
        EXPECT_GE(std::min(t.width, t.height), kMinTarget)
            << t.href << ": " << t.width << " x " << t.height;
    }
}

TEST(TargetSize, DrillLinksMapCellsAndRatingChoicesAreBigEnough) {
    ScratchFolder folder("kelwise-target-size");
    testing::WindowRun run(folder.Path(), kScreen);
    TfmORB& window = run.Window();
    window.SelectTab(1);
    run.Pump(50);
    ExpectBigEnough(Targets(window.View(ViewerId::Hundred), "ChordDrill"));
    const std::vector<LinkTarget> cells = Targets(window.View(ViewerId::Map), "Group");
    EXPECT_EQ(cells.size(), 50u);
    ExpectBigEnough(cells);
    run.Shot("hundred-1600");

    // The archive chord's drill links.
    window.SelectTab(2);
    const std::string chord = testing::FindLink(window.View(ViewerId::Archive).Html(),
                                                CommandLink(CommandCode::OpenArchiveChord, 5));
    ASSERT_FALSE(chord.empty());
    window.View(ViewerId::Archive).OnLinkClick(chord);
    run.Pump(50);
    ExpectBigEnough(Targets(window.View(ViewerId::ChordDrills), "ChordDrill"));

    // The rating page's four choices, in the drill panel's viewer.
    TDAXDrill drill;
    drill.AddChordText("Name=m7;Chord=-0202-;Root=9;Fret=5;", 1, 24);
    HtmlView& drillView = window.View(ViewerId::RunDrill);
    drillView.LoadHtml(RatingPageHtml(drill, 1, "1x0202x", "ChordDrill@1", run.User(),
                                      run.Context().platform.clock, DiagramSettings{}));
    window.Drill().show();
    run.Pump(10);
    const std::vector<LinkTarget> ratings = Targets(drillView, "EVAL:");
    EXPECT_EQ(ratings.size(), 5u) << "four ratings and Exit";
    ExpectBigEnough(Targets(drillView, "EVAL:1"));
    run.Close();
}

// The box around the red pixels of a picture.
QRect RedBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80) {
                box = box.united(QRect(x, y, 1, 1));
            }
        }
    }
    return box;
}

TEST(TargetSize, TheBeatStripAndTheCourseUseTheWideWindow) {
    ScratchFolder folder("kelwise-target-size");
    testing::WindowRun run(folder.Path(), kScreen);
    TfmORB& window = run.Window();
    window.SelectTab(0);
    run.Pump(50);
    run.Shot("course-1600");
    // The reading column grows with the viewer.
    EXPECT_NE(window.View(ViewerId::CourseMain).Html().find("<table width=640 "),
              std::string::npos);

    const std::string link =
        testing::FindLink(window.View(ViewerId::Hundred).Html(), "ChordDrill@1");
    ASSERT_FALSE(link.empty());
    window.View(ViewerId::Hundred).OnLinkClick(link);
    run.Pump(DrillRunner::kLeadInMs + 3000);
    ASSERT_TRUE(run.Core().Drill().Running());
    // The current beat is a red cell at least 20 pixels tall with its grey border.
    const QRect beat = RedBox(window.Drill().pbMM->Picture()).adjusted(-1, -1, 1, 1);
    EXPECT_GE(beat.height(), kMinTarget);
    EXPECT_GE(beat.width(), kMinTarget);
    run.Shot("drill-1600");
    run.Key(Qt::Key_Escape);
    run.Pump(10);
    run.Close();
}

// The widest table of the page, as laid out.
double WidestTable(HtmlView& view) {
    QTextDocument* doc = view.document();
    double widest = 0;
    std::vector<QTextFrame*> frames{doc->rootFrame()};
    while (!frames.empty()) {
        QTextFrame* frame = frames.back();
        frames.pop_back();
        if (qobject_cast<QTextTable*>(frame) != nullptr) {
            widest = std::max(widest, doc->documentLayout()->frameBoundingRect(frame).width());
        }
        for (QTextFrame* child : frame->childFrames()) {
            frames.push_back(child);
        }
    }
    return widest;
}

// The question table beside the fretboard keeps its blocks of four columns, but on a wide
// panel its columns widen to use the room instead of leaving it empty on both sides.
TEST(TargetSize, TheQuestionTableUsesTheWidePanel) {
    ScratchFolder folder("kelwise-target-size");
    testing::WindowRun run(folder.Path(), kScreen);
    TfmORB& window = run.Window();
    const std::string link =
        testing::FindLink(window.View(ViewerId::Hundred).Html(), "ChordDrill@1");
    ASSERT_FALSE(link.empty());
    window.View(ViewerId::Hundred).OnLinkClick(link);
    run.Pump(DrillRunner::kLeadInMs + 3000);
    ASSERT_TRUE(run.Core().Drill().Running());
    HtmlView& questions = window.View(ViewerId::RunDrill);
    const int room = questions.viewport()->width();
    ASSERT_GT(room, 900);
    const double table = WidestTable(questions);
    EXPECT_GT(table, 0.6 * room) << "table " << table << " of " << room;
    EXPECT_LE(table, room);
    run.Shot("questions-1600");
    run.Key(Qt::Key_Escape);
    run.Pump(10);
    run.Close();
}

TEST(TargetSize, GrooveCellsAndKnobsAreBigEnough) {
    ScratchFolder folder("kelwise-target-size");
    testing::WindowRun run(folder.Path(), kScreen);
    run.Window().SelectTab(4);
    run.Pump(50);
    TDAXMidiEventGrid& grid = *run.Window().Patterns().GrooveGrid;
    EXPECT_GE(grid.RowHeight(), kMinTarget);
    EXPECT_GE(TDAXMidiEventGrid::kColumnWidth, kMinTarget);
    for (int row = 0; row < grid.ChannelCount(); ++row) {
        for (const TKnob* knob : {grid.VolumeKnob(row), grid.PanKnob(row)}) {
            EXPECT_GE(std::min(knob->width(), knob->height()), kMinTarget) << row;
            // Neither knob covers the other or the cells.
            EXPECT_LE(knob->geometry().right(), TDAXMidiEventGrid::kCellsLeft) << row;
        }
        EXPECT_LT(grid.VolumeKnob(row)->geometry().right(), grid.PanKnob(row)->x()) << row;
    }
    run.Shot("patterns-1600");
    run.Close();
}

}  // namespace
}  // namespace kelwise
