/*
 * Checks PlaceNearPointer's modes and screen clamping as plain arithmetic, then TSetFocus on real
 * message boxes. Only the first box after Arm is placed, a pointer off every screen still leaves
 * the box on a screen, and the focus moves by Tab presses.
 */
#include "widgets/set_focus.h"

#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "testing/widget_events.h"

namespace kelwise {
namespace {

TEST(PlaceNearPointer, Modes) {
    const QRect screen(0, 0, 1000, 800);
    const QSize size(200, 100);
    const QPoint pointer(500, 400);
    struct Case {
        int mode;
        QPoint place;
    };
    // Pointer (500, 400) less half of 200 x 100 gives mode 0's (400, 350). Modes 1 and 2 keep x at
    // 400, with y at 400 and 410.
    const Case cases[] = {
        {0, {400, 350}}, {1, {400, 400}}, {2, {400, 410}},
        {3, {510, 410}}, {4, {455, 360}},  // a tenth of the way toward (50, 0)
        {9, {50, 0}},                      // unknown: where it was
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceNearPointer(pointer, size, QPoint(50, 0), screen, c.mode), c.place)
            << c.mode;
    }
}

TEST(PlaceNearPointer, StaysOnTheScreen) {
    const QRect screen(0, 0, 1000, 800);
    // Mode 3 wants (960, 790); the limits 1000 - 200 = 800 and 800 - 100 = 700 pull it back.
    EXPECT_EQ(PlaceNearPointer({950, 780}, {200, 100}, {}, screen, 3), QPoint(800, 700));
    EXPECT_EQ(PlaceNearPointer({10, 10}, {200, 100}, {}, screen, 0), QPoint(0, 0));
    // Both upper limits go negative, and max with the screen's corner wins.
    EXPECT_EQ(PlaceNearPointer({500, 400}, {1200, 900}, {}, screen, 3), QPoint(0, 0))
        << "too large: the top-left stays visible";
    const QRect second(1000, 0, 800, 600);  // a screen to the right of the first
    // The limits start at the screen's origin, so x is at most 1000 + 800 - 200 = 1600.
    EXPECT_EQ(PlaceNearPointer({1750, 300}, {200, 100}, {}, second, 3), QPoint(1600, 310));
}

TEST(SetFocus, PlacesTheNextMessageBoxOnly) {
    testing_support::App();
    TSetFocus placer;
    QPoint pointer(100, 120);
    placer.PointerPos = [&pointer] { return pointer; };
    placer.Arm(0, 3);

    QMessageBox first(QMessageBox::Question, "Kelwise", "Delete?",
                      QMessageBox::Yes | QMessageBox::No);
    first.show();
    testing_support::Settle();
    // Mode 3 puts the frame at pointer + (10, 10).
    EXPECT_EQ(first.pos(), QPoint(110, 130));
    EXPECT_FALSE(placer.Armed());

    pointer = QPoint(5000, 5000);  // beyond every screen: the box is kept inside
    placer.Arm(0, 3);
    QMessageBox second(QMessageBox::Information, "Kelwise", "Sure?");
    second.show();
    testing_support::Settle();
    const QRect screen = second.screen()->geometry();
    EXPECT_EQ(second.frameGeometry().right(), screen.right());
    EXPECT_EQ(second.frameGeometry().bottom(), screen.bottom());

    QMessageBox third(QMessageBox::Information, "Kelwise", "Not armed");
    third.move(7, 9);
    third.show();
    testing_support::Settle();
    // The placer disarmed on the second box and was not armed again, so move(7, 9) stands.
    EXPECT_EQ(third.pos(), QPoint(7, 9));
}

TEST(SetFocus, MovesTheFocusInsideTheDialog) {
    testing_support::App();
    TSetFocus placer;
    placer.PointerPos = [] { return QPoint(50, 50); };
    placer.Arm(1, 3);
    QMessageBox box(QMessageBox::Question, "Kelwise", "Delete?",
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.show();
    box.activateWindow();
    testing_support::Settle();
    ASSERT_NE(box.focusWidget(), nullptr);
    EXPECT_EQ(box.focusWidget(), box.button(QMessageBox::No));
}

}  // namespace
}  // namespace kelwise
