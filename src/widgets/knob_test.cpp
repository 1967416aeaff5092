/*
 * Tests the knob's geometry functions with worked angles and values, then drives a shown 40x40
 * TKnob with generated mouse and key events. The fixture records each position that OnChange
 * reports and connects a label with the caption "Volume". The tests can therefore check both the
 * sequence of changes and the text shown while the pointer hovers.
 */
#include "widgets/knob.h"

#include <QLabel>

#include <gtest/gtest.h>

#include "testing/widget_events.h"

namespace kelwise {
namespace {

TEST(KnobGeometry, PointerAngles) {
    struct Case {
        double dx;
        double dy;
        double angle;
    };
    // The last two offsets lie outside the sweep: (1, -10) points at about -84 degrees, which
    // clamps to -60, and (-1, -10) points at about 264 degrees, which clamps to 240.
    const Case cases[] = {
        {0, 5, 90},     {0, -5, 240},  // straight above and below
        {5, 0, 0},      {-5, 0, 180}, {5, 5, 45},    {-5, 5, 135},
        {-5, -5, 225},  {5, -5, -45}, {1, -10, -60},  // past the end of the sweep on the right ...
        {-1, -10, 240},                               // ... and on the left
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(KnobPointerAngle(c.dx, c.dy), c.angle, 1e-9) << c.dx << ", " << c.dy;
    }
}

TEST(KnobGeometry, ValuesAlongTheSweep) {
    EXPECT_EQ(KnobValueAtAngle(240, 0, 127), 0);
    EXPECT_EQ(KnobValueAtAngle(-60, 0, 127), 127);
    EXPECT_EQ(KnobValueAtAngle(90, 0, 127), 64);
    EXPECT_EQ(KnobValueAtAngle(90, -64, 64), 0);
    for (int v = 0; v <= 127; ++v) {
        // Every value from 0 to 127 must survive the round trip through an angle and back,
        // rounding included.
        ASSERT_EQ(KnobValueAtAngle(KnobAngleOfValue(v, 0, 127), 0, 127), v);
    }
    EXPECT_EQ(KnobAngleOfValue(5, 3, 3), 240) << "an empty range does not divide by zero";
}

TEST(KnobGeometry, SnapsDownToTheGranularity) {
    EXPECT_EQ(SnapKnobValue(7, 0, 127, 2), 6);
    EXPECT_EQ(SnapKnobValue(127, 0, 127, 2), 126);
    EXPECT_EQ(SnapKnobValue(200, 0, 127, 1), 127);
    EXPECT_EQ(SnapKnobValue(-3, 0, 127, 4), 0);
    EXPECT_EQ(SnapKnobValue(1, 1, 9, 4), 4) << "the lowest multiple inside the range";
}

class KnobTest : public ::testing::Test {
  protected:
    KnobTest() {
        knob.resize(40, 40);
        knob.SetCaption("Volume");
        knob.SetPositionLabel(&label);
        knob.OnChange = [this](TKnob& k) { changes.push_back(k.Position()); };
        knob.show();
        testing_support::Settle();
    }

    QApplication& app = testing_support::App();
    TKnob knob;
    QLabel label;
    std::vector<int> changes;
};

TEST_F(KnobTest, DragFollowsThePointer) {
    // The centre is (20, 20) and the radius is 19, so (20, 2) lies 18 pixels straight up, inside
    // the face, at 90 degrees.
    testing_support::Mouse(knob, QEvent::MouseButtonPress, {20, 2});  // top: the middle value
    EXPECT_EQ(knob.Position(), 64);
    testing_support::Drag(knob, {38, 20});  // straight right: 0 degrees
    // At 0 degrees the value is 240 * 127 / 300 = 101.6, which rounds to 102, the second recorded
    // change.
    EXPECT_EQ(knob.Position(), KnobValueAtAngle(0, 0, 127));
    // The offset (5, -18) points at about -74 degrees, which clamps to -60, the maximum of 127.
    testing_support::Mouse(knob, QEvent::MouseButtonRelease, {25, 38});  // past the end
    EXPECT_EQ(knob.Position(), 127);
    EXPECT_EQ(changes, (std::vector<int>{64, 102, 127}));
}

TEST_F(KnobTest, PressOutsideTheFaceDoesNothing) {
    // At 40x60 the centre moves to (20, 30) and the radius stays 19, so (20, 2) lies 28 pixels
    // away, outside the face.
    knob.resize(40, 60);
    testing_support::Mouse(knob, QEvent::MouseButtonPress, {20, 2});
    testing_support::Mouse(knob, QEvent::MouseButtonRelease, {20, 2});
    EXPECT_TRUE(changes.empty());
}

TEST_F(KnobTest, SpringLoadedReturnsToZero) {
    knob.SetSpringLoaded(true);
    for (int i = 0; i < 2; ++i) {
        testing_support::Mouse(knob, QEvent::MouseButtonPress, {20, 2});
        testing_support::Mouse(knob, QEvent::MouseButtonRelease, {20, 2});
        EXPECT_EQ(knob.Position(), 0);
    }
    // Each press sets 64 and each release springs back to 0, so OnChange fires four times.
    EXPECT_EQ(changes, (std::vector<int>{64, 0, 64, 0}));
}

TEST_F(KnobTest, LabelShowsTheValueUnderThePointer) {
    knob.SetGranularity(2);
    // 64 is already even, so with granularity 2 the label shows the hovered value unchanged.
    testing_support::Mouse(knob, QEvent::MouseMove, {20, 2});
    EXPECT_EQ(label.text().toStdString(), "64 Volume");
    EXPECT_TRUE(changes.empty()) << "hovering changes nothing";
    knob.SetPosition(7);
    EXPECT_EQ(knob.Position(), 6);
}

TEST_F(KnobTest, Keys) {
    knob.SetGranularity(2);
    knob.SetPageSize(4);
    struct Case {
        int key;
        int position;
    };
    // Starting at 0 with step 2 and page 4: 4, 6, 8, 6, 4, then 0. End targets 127, which snaps
    // down to 126.
    for (const Case c : {Case{Qt::Key_PageUp, 4}, Case{Qt::Key_Up, 6}, Case{Qt::Key_Right, 8},
                         Case{Qt::Key_Left, 6}, Case{Qt::Key_Down, 4}, Case{Qt::Key_PageDown, 0},
                         Case{Qt::Key_End, 126}, Case{Qt::Key_Home, 0}}) {
        testing_support::Key(knob, c.key);
        EXPECT_EQ(knob.Position(), c.position) << c.key;
    }
}

}  // namespace
}  // namespace kelwise
