/*
 * Tests SliderGeometry's mapping both ways and on degenerate sizes, then TSlider through
 * synthesized key and mouse events on a 40 x 300 widget with 200 at the top and 60 at the bottom.
 * The fixture sets position 91 before it installs OnSlideChange, so reports holds only each test's
 * own changes. A ManualScheduler drives the held-track timer, so tests advance time in exact
 * milliseconds.
 */
#include "widgets/slider.h"

#include <vector>

#include <gtest/gtest.h>

#include "testing/manual_scheduler.h"
#include "testing/widget_events.h"

namespace kelwise {
namespace {

TEST(SliderGeometry, EitherEndMayBeTheLarger) {
    for (const auto& [top, bottom] : {std::pair{200, 60}, std::pair{60, 200}}) {
        // The travel is 300 - 24 - 6 = 270 pixels for the 140 steps from 60 to 200.
        const SliderGeometry g{300, 3, 24, top, bottom};
        EXPECT_EQ(g.KnobTop(top), 3) << top;
        EXPECT_EQ(g.KnobTop(bottom), 300 - 24 - 3) << top;
        EXPECT_EQ(g.ValueAtTop(3), top);
        EXPECT_EQ(g.ValueAtTop(273), bottom);
        EXPECT_EQ(g.ValueAtTop(-50), top) << "beyond the travel";
        EXPECT_EQ(g.ValueAtTop(500), bottom);
        for (int v = 60; v <= 200; ++v) {  // more pixels than values: every value comes back
            ASSERT_EQ(g.ValueAtTop(g.KnobTop(v)), v) << v;
        }
    }
}

TEST(SliderGeometry, DegenerateSizesDoNotDivideByZero) {
    // Equal ends give an empty range: KnobTop returns dy and ValueAtTop returns the value itself.
    const SliderGeometry same{200, 2, 16, 100, 100};
    EXPECT_EQ(same.KnobTop(100), 2);
    EXPECT_EQ(same.ValueAtTop(50), 100);
    const SliderGeometry flat{20, 2, 16, 60, 200};  // no travel at all
    // The travel is 20 - 16 - 4 = 0, so the knob stays at dy and any top means Lo.
    EXPECT_EQ(flat.KnobTop(150), 2);
    EXPECT_EQ(flat.ValueAtTop(2), 60);
}

class SliderTest : public ::testing::Test {
  protected:
    struct Report {
        int position;
        TSlideMode mode;
        bool operator==(const Report&) const = default;
    };

    SliderTest() {
        slider.resize(40, 300);
        slider.SetPosTop(200);
        slider.SetPosBottom(60);
        slider.SetDX(3);
        slider.SetDY(3);
        slider.SetKnobHeight(24);
        slider.OnWriteKnob = [](TSlider&, int position, std::string& caption) {
            caption = "MM = " + std::to_string(position);
        };
        // Set before OnSlideChange is assigned, so reports starts empty; OnWriteKnob already
        // formats the text.
        slider.SetPosition(91);
        slider.OnSlideChange = [this](TSlider&, int position, TSlideMode mode) {
            reports.push_back({position, mode});
        };
        slider.show();
        testing_support::Settle();
    }

    QPoint KnobCentre() const { return slider.KnobRect().center(); }
    // dy 3 and knob 24 lie within 1..75 and 4..150 at this height, so Geometry keeps them and this
    // copy matches the slider.
    int TopOf(int value) const { return SliderGeometry{300, 3, 24, 200, 60}.KnobTop(value); }

    QApplication& app = testing_support::App();
    ManualScheduler clock;
    TSlider slider{clock};
    std::vector<Report> reports;
};

TEST_F(SliderTest, LargerEndOnTopAndUpArrowRaises) {
    slider.SetPosition(200);
    EXPECT_EQ(slider.KnobRect().top(), 3);
    slider.SetPosition(60);
    // QRect's bottom is top + height - 1, here 273 + 24 - 1 = 296.
    EXPECT_EQ(slider.KnobRect().bottom(), 300 - 3 - 1);
    testing_support::Key(slider, Qt::Key_Up);
    EXPECT_EQ(slider.Position(), 61);
    testing_support::Key(slider, Qt::Key_Down);
    testing_support::Key(slider, Qt::Key_Down);
    EXPECT_EQ(slider.Position(), 60) << "not past the bottom";
    // Width 40 less 3 pixels on each side leaves 34.
    EXPECT_EQ(slider.KnobRect(), QRect(3, 300 - 3 - 24, 34, 24));
    EXPECT_EQ(reports, (std::vector<Report>{{200, TSlideMode::smSet},
                                            {60, TSlideMode::smSet},
                                            {61, TSlideMode::smSet},
                                            {60, TSlideMode::smSet}}));
}

TEST_F(SliderTest, DragReportsWhileMovingAndStoresOnRelease) {
    const QPoint start = KnobCentre();
    const int grab = start.y() - slider.KnobRect().top();
    testing_support::Mouse(slider, QEvent::MouseButtonPress, start);
    testing_support::Drag(slider, QPoint(start.x(), TopOf(120) + grab));
    EXPECT_EQ(slider.Position(), 91) << "stored only on release";
    EXPECT_EQ(slider.KnobText(), "MM = 120");
    EXPECT_EQ(slider.KnobRect().top(), TopOf(120));
    testing_support::Drag(slider, QPoint(start.x(), TopOf(150) + grab));
    testing_support::Mouse(slider, QEvent::MouseButtonRelease,
                           QPoint(start.x(), TopOf(150) + grab));
    EXPECT_EQ(slider.Position(), 150);
    // The release at the last dragged place adds smTrack with the same value.
    EXPECT_EQ(reports,
              (std::vector<Report>{
                  {120, TSlideMode::smSet}, {150, TSlideMode::smSet}, {150, TSlideMode::smTrack}}));
}

TEST_F(SliderTest, DragBackToTheStartReportsNoTrack) {
    const QPoint start = KnobCentre();
    testing_support::Mouse(slider, QEvent::MouseButtonPress, start);
    testing_support::Drag(slider, start - QPoint(0, 40));
    testing_support::Drag(slider, start);
    testing_support::Mouse(slider, QEvent::MouseButtonRelease, start);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].mode, TSlideMode::smSet);
    EXPECT_GT(reports[0].position, 91);
    // Returning reports 91 again with smSet. The release finds 91 equal to the stored value, so
    // there is no smTrack.
    EXPECT_EQ(reports[1], (Report{91, TSlideMode::smSet}));
    EXPECT_EQ(slider.Position(), 91);
    EXPECT_EQ(slider.KnobText(), "MM = 91");
}

TEST_F(SliderTest, RoughDraggingJumpsBetweenValues) {
    slider.SetSmooth(false);
    slider.SetPosTop(62);  // three values over 249 pixels
    slider.SetPosition(61);
    const QPoint start = KnobCentre();
    testing_support::Mouse(slider, QEvent::MouseButtonPress, start);
    // The knob's top would be 108, which ValueAtTop still rounds to 61, so the rough knob stays at
    // 61's top, 138.
    testing_support::Drag(slider, start - QPoint(0, 30));
    EXPECT_EQ(slider.KnobRect().top(), SliderGeometry({300, 3, 24, 62, 60}).KnobTop(61));
    testing_support::Drag(slider, start - QPoint(0, 100));
    // Top 38 rounds to the 62 end, whose knob top is the gap, 3.
    EXPECT_EQ(slider.KnobRect().top(), 3);
    testing_support::Mouse(slider, QEvent::MouseButtonRelease, start - QPoint(0, 100));
    EXPECT_EQ(slider.Position(), 62);
}

TEST_F(SliderTest, HeldTrackStepsTowardThePointer) {
    const QPoint above(20, 10);  // far above the knob: toward the top (200)
    testing_support::Mouse(slider, QEvent::MouseButtonPress, above);
    EXPECT_EQ(slider.Position(), 92) << "one step at once";
    clock.Advance(499);
    EXPECT_EQ(slider.Position(), 92);
    clock.Advance(1);
    // The first repeat comes 500 ms after the press, then one step every 100 ms.
    EXPECT_EQ(slider.Position(), 93);
    clock.Advance(300);
    EXPECT_EQ(slider.Position(), 96);
    // The pointer moves below the knob: the steps turn around.
    testing_support::Drag(slider, QPoint(20, 295));
    clock.Advance(200);
    // Two steps of 100 ms each back down, from 96 to 94.
    EXPECT_EQ(slider.Position(), 94);
    testing_support::Mouse(slider, QEvent::MouseButtonRelease, QPoint(20, 295));
    clock.Advance(1000);
    EXPECT_EQ(slider.Position(), 94);
    for (const Report& r : reports) {
        EXPECT_EQ(r.mode, TSlideMode::smSet);
    }
}

TEST_F(SliderTest, TrackSteppingStopsAtTheKnob) {
    slider.SetPosition(195);
    // Stepping stops at 197, whose knob top is one row above the pointer; at 196 the knob still
    // lies below the pointer.
    testing_support::Mouse(slider, QEvent::MouseButtonPress, QPoint(20, TopOf(197) + 1));
    clock.Advance(5000);
    EXPECT_EQ(slider.Position(), 197);
    testing_support::Mouse(slider, QEvent::MouseButtonRelease, QPoint(20, TopOf(197) + 1));
}

TEST_F(SliderTest, RangeChangesKeepThePositionInside) {
    slider.SetPosTop(80);
    EXPECT_EQ(slider.Position(), 80);
    EXPECT_EQ(slider.KnobText(), "MM = 80");
    // 1000 clamps to 80, the stored value, so nothing changes and nothing is reported.
    slider.SetPosition(1000);
    EXPECT_EQ(slider.Position(), 80);
}

}  // namespace
}  // namespace kelwise
