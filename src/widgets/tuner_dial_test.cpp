/*
 * Checks the tuner dial and the level meter by rendering them and counting pixels of one exact
 * colour on either side of the middle. It also checks the needle angle function directly,
 * including its ends and NaN.
 */
#include "widgets/tuner_dial.h"

#include <gtest/gtest.h>

#include <QImage>

#include "testing/widget_events.h"
#include "widgets/level_meter.h"

namespace kelwise {
namespace {

// Pixels of `colour` left and right of the middle, in the upper `share` of the widget.
std::pair<int, int> ColouredHalves(QWidget& widget, QColor colour, double share = 1.0) {
    testing_support::Settle();
    // grab() renders the widget into an image. Colours are compared exactly, so blended shades
    // along soft edges are never counted.
    const QImage image = widget.grab().toImage();
    int left = 0, right = 0;
    // With share 0.5 on the 150-pixel-high dial, only rows 0 to 74 are scanned.
    for (int y = 0; y < static_cast<int>(share * image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                (x < image.width() / 2 ? left : right) += 1;
            }
        }
    }
    return {left, right};
}

TEST(TunerDial, TheNeedleLeansLeftWhenFlatAndRightWhenSharp) {
    testing_support::App();
    TTunerDial dial;
    dial.resize(280, 150);
    const QColor needle(200, 0, 0);
    // The upper half: the scale and the needle, not the cents written below the pivot.
    dial.SetNeedle(-30.0, needle);
    const auto [flatLeft, flatRight] = ColouredHalves(dial, needle, 0.5);
    // max(1, ...) keeps the bound above zero: with no needle pixels on the right, at least six
    // must still lie on the left.
    EXPECT_GT(flatLeft, 5 * std::max(1, flatRight));
    dial.SetNeedle(30.0, needle);
    const auto [sharpLeft, sharpRight] = ColouredHalves(dial, needle, 0.5);
    EXPECT_GT(sharpRight, 5 * std::max(1, sharpLeft));
    dial.SetNeedle(std::nullopt, needle);
    // The whole height is scanned here, so the written cents must be gone as well as the needle.
    EXPECT_EQ(ColouredHalves(dial, needle), std::make_pair(0, 0));
}

TEST(TunerDial, TheNeedleStopsAtTheScalesEnds) {
    EXPECT_DOUBLE_EQ(TunerNeedleAngle(0.0), 0.0);
    // -25 cents gives -30 degrees, that is 1.2 degrees per cent. Far-out values stop at ±60, and
    // NaN yields 0.
    EXPECT_DOUBLE_EQ(TunerNeedleAngle(-25.0), -30.0);
    EXPECT_DOUBLE_EQ(TunerNeedleAngle(400.0), 60.0);
    EXPECT_DOUBLE_EQ(TunerNeedleAngle(-1e9), -60.0);
    EXPECT_DOUBLE_EQ(TunerNeedleAngle(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(LevelMeter, LightsUpToTheLevelAndFramesClippingInRed) {
    testing_support::App();
    TLevelMeter meter;
    meter.resize(200, 16);
    const QColor green(40, 190, 60);
    meter.SetLevel(0.3f, false);
    const auto [lowLeft, lowRight] = ColouredHalves(meter, green);
    // At 0.3 the lit part of the 200-pixel meter stays inside its left 100 pixels.
    EXPECT_GT(lowLeft, 0);
    EXPECT_EQ(lowRight, 0);
    meter.SetLevel(0.65f, false);
    EXPECT_GT(ColouredHalves(meter, green).second, 0);
    const QColor frame(230, 0, 0);
    // Without the clipping flag, no pixel has the frame colour.
    EXPECT_EQ(ColouredHalves(meter, frame), std::make_pair(0, 0));
    meter.SetLevel(1.0f, true);
    EXPECT_GT(ColouredHalves(meter, frame).first, 0);
    meter.SetLevel(std::numeric_limits<float>::quiet_NaN(), false);
    // A NaN level is stored as 0.
    EXPECT_EQ(meter.Level(), 0.0f);
}

}  // namespace
}  // namespace kelwise
