/*
 * Drives a real FretboardWidget over a TVGuitar and checks which regions each paint event covers,
 * recording them through OnPainted. The fixture sizes the board to 1071x181 with 15 frets, shows
 * it and lets pending events run. It then forgets the paints made while settling, so each test
 * sees only the paints its own actions cause. Mouse input is delivered with sendEvent, so the
 * model's click and hover callbacks fire before Send returns.
 */
#include "views/fretboard_widget.h"

#include <vector>

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include "music/mark_descriptor.h"
#include "testing/manual_scheduler.h"
#include "testing/test_application.h"

namespace kelwise {
namespace {

// Adds up the rectangles a QRegion is made of; they do not overlap, so this is the painted area,
// computed in long so width times height cannot overflow int.
long Area(const QRegion& region) {
    long area = 0;
    for (const QRect& r : region) {
        area += static_cast<long>(r.width()) * r.height();
    }
    return area;
}

class WidgetTest : public ::testing::Test {
  protected:
    // The comma expression creates and destroys a temporary TestApplication before passing log on;
    // members are built in declaration order, so log and clock exist before guitar and guitar
    // before widget.
    WidgetTest() : guitar((TestApplication(), log), clock), widget(guitar, log) {
        guitar.SetFretMax(15);
        widget.resize(1071, 181);
        widget.OnPainted = [this](const QRegion& r) { painted.push_back(r); };
        widget.show();
        // Several rounds of processEvents let the queued show, resize and paint events all run.
        Settle();
        painted.clear();
    }
    // painted is destroyed before widget, so the callback that pushes into it is cleared first.
    ~WidgetTest() override { widget.OnPainted = nullptr; }
    void Settle() {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
        }
    }
    const GuitarPosition& At(int string, int fret) const {
        return guitar.Position(TVGuitar::IndexOf(string, fret));
    }
    // Grows the position's cell by grow pixels on every side; the tests allow two pixels, since an
    // erase restores one pixel beyond a mark's painted area.
    QRect CellOf(int string, int fret, int grow) const {
        const Rect c = At(string, fret).cell.Grown(grow);
        return QRect(c.left, c.top, c.Width(), c.Height());
    }
    void Send(QEvent::Type type, int x, int y, Qt::MouseButton button,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF local(x, y);
        QMouseEvent event(type, local, widget.mapToGlobal(local), button,
                          type == QEvent::MouseMove ? Qt::NoButton : button, modifiers);
        QApplication::sendEvent(&widget, &event);
    }
    ErrorLog log;
    ManualScheduler clock;
    TVGuitar guitar;
    FretboardWidget widget;
    std::vector<QRegion> painted;
};

TEST_F(WidgetTest, FirstPaintCoversTheWholeBoard) {
    // update() with no rectangle asks for the whole widget, so one paint covering the full
    // rectangle is expected.
    widget.update();
    Settle();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].boundingRect(), widget.rect());
    EXPECT_EQ(guitar.Width(), 1071);
    EXPECT_EQ(widget.Painter().Screen().deviceIndependentSize(), QSizeF(1071, 181));
}

// Run once as it is and once more by ctest at QT_SCALE_FACTOR=2.
TEST_F(WidgetTest, TheBoardIsPaintedAtTheScreensDensityAndShownWhole) {
    const int ratio = widget.PixelRatio();
    // Checked with the same 0.01 tolerance that PixelRatio uses when rounding up.
    EXPECT_GE(static_cast<double>(ratio), widget.devicePixelRatioF() - 0.01);
    guitar.SetMarkz(4, 7, FingerLabelStyle(3, false).Pack());
    Settle();
    const QImage& screen = widget.Painter().Screen();
    EXPECT_EQ(screen.size(), QSize(1071, 181) * ratio);
    EXPECT_EQ(screen.devicePixelRatio(), ratio);
    // What the widget shows is the painter's picture pixel for pixel, the mark included.
    const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // A grab of another size is reported with its dimensions instead of being compared.
    if (shown.size() == screen.size()) {
        EXPECT_EQ(shown, screen.convertToFormat(QImage::Format_RGB32));
    } else {
        ADD_FAILURE() << "grabbed " << shown.width() << "x" << shown.height();
    }
}

TEST_F(WidgetTest, AMarkChangeRepaintsOnlyItsPosition) {
    const std::uint32_t a = FingerLabelStyle(3, false).Pack();
    const std::uint32_t b = DegreeLabelStyle(7, false).Pack();
    guitar.SetMarkz(4, 7, a);
    Settle();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_TRUE(CellOf(4, 7, 2).contains(painted[0].boundingRect()));

    painted.clear();
    // ChangePositionValue returns at once for an equal value, so no damage is reported.
    guitar.SetMarkz(4, 7, a);  // unchanged: nothing to paint
    Settle();
    EXPECT_TRUE(painted.empty());

    // Both values are nonzero, so the old mark is erased and the new one painted in the same turn,
    // and the two damage reports arrive as one paint kept under 40x40.
    guitar.SetMarkz(4, 7, b);  // replaced: erased and painted, still only there
    Settle();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_TRUE(CellOf(4, 7, 2).contains(painted[0].boundingRect()));
    EXPECT_LT(Area(painted[0]), 40 * 40);
}

TEST_F(WidgetTest, ChangingAChordRepaintsTheChangedPositionsOnly) {
    guitar.SetMarkz(6, 5, FingerLabelStyle(1, true).Pack());
    guitar.SetMarkz(5, 7, FingerLabelStyle(3, false).Pack());
    guitar.SetMarkz(1, 2, FingerLabelStyle(2, false).Pack());
    Settle();
    painted.clear();
    // The clear erases all three positions and the re-set repaints one of them, so the single
    // paint must stay within those three cells.
    guitar.ClearAllMarks();
    guitar.SetMarkz(6, 5, FingerLabelStyle(1, true).Pack());
    Settle();
    ASSERT_EQ(painted.size(), 1u);
    const QRegion allowed =
        QRegion(CellOf(6, 5, 2)) + QRegion(CellOf(5, 7, 2)) + QRegion(CellOf(1, 2, 2));
    EXPECT_TRUE((painted[0] - allowed).isEmpty());
    EXPECT_LT(Area(painted[0]), 3 * 40 * 40);
}

TEST_F(WidgetTest, AnOptionChangeRepaintsEverything) {
    // Mirroring rebuilds the whole layout, so the paint covers the entire widget.
    guitar.SetOption(guitar_option::kMirror, true);
    Settle();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].boundingRect(), widget.rect());
}

TEST_F(WidgetTest, ClickRaisesOnClickWithNoteAndFlags) {
    int note = 0;
    std::uint32_t flags = 0;
    guitar.OnClick = [&](int, int, int n, std::uint32_t f) {
        note = n;
        flags = f;
    };
    const GuitarPosition& p = At(2, 3);
    Send(QEvent::MouseButtonPress, p.centreX, p.centreY, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(note, 62);
    // The mask drops the string, fret and index fields that BuildBounds packs from bit 12 up,
    // leaving the button and modifier bits; the top byte holds the position index.
    EXPECT_EQ(flags & 0xFFFu, click::kLeft | click::kShift);
    EXPECT_EQ(flags >> 24, static_cast<std::uint32_t>(TVGuitar::IndexOf(2, 3)));
}

TEST_F(WidgetTest, HoverPaintsTheMarkerAndRaisesOnHover) {
    guitar.SetHover(true);
    guitar.SetHoverStyle(9);
    std::vector<int> notes;
    guitar.OnHover = [&](int n) { notes.push_back(n); };
    const GuitarPosition& p = At(5, 2);
    Send(QEvent::MouseMove, p.centreX, p.centreY, Qt::NoButton);
    Settle();
    ASSERT_EQ(notes, std::vector<int>{47});
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_TRUE(CellOf(5, 2, 2).contains(painted[0].boundingRect()));
    // While the marker is shown, the screen image differs from the plain board image.
    EXPECT_NE(widget.Painter().Screen(), widget.Painter().Board());
    painted.clear();
    // Leaving goes through MouseLeave, which removes the marker, restores the board under it and
    // reports -1.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&widget, &leave);
    Settle();
    EXPECT_EQ(notes.back(), -1);
    EXPECT_EQ(painted.size(), 1u);
    EXPECT_EQ(widget.Painter().Screen(), widget.Painter().Board());
}

}  // namespace
}  // namespace kelwise
