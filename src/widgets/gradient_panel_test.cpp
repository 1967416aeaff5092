/*
 * Checks GradientBands' arithmetic directly and then TGPanel's pixels against it. The band tests
 * pin the pixel split (13 pixels over 64 bands, one pixel or none each), the sine weights with
 * truncation, and a flat result for equal colours. Expected expands the bands into one colour per
 * pixel, and the widget test grabs the panel vertically, horizontally inside a 2-pixel border, and
 * with the gradient off.
 */
#include "widgets/gradient_panel.h"

#include <QImage>

#include <gtest/gtest.h>

#include "base/qt_colour.h"
#include "testing/widget_events.h"

namespace kelwise {
namespace {

constexpr Colour kWhite = MakeColour(255, 255, 255);
constexpr Colour kGray = MakeColour(128, 128, 128);

TEST(GradientBands, ThirteenPixelStrip) {
    const std::vector<GradientBand> bands = GradientBands(kWhite, kGray, 13);
    ASSERT_EQ(bands.size(), 64u);
    int pixels = 0;
    int empty = 0;
    // Starts above any grey level, so the first band passes the ordering check.
    int previousGrey = 256;
    for (const GradientBand& band : bands) {
        ASSERT_GE(band.end, band.start);
        // Band i spans i * 13 / 64 to (i + 1) * 13 / 64, a step of 0 or 1 pixel.
        ASSERT_LE(band.end - band.start, 1);
        if (band.end == band.start) {
            ++empty;
            continue;
        }
        EXPECT_EQ(band.start, pixels) << "bands follow each other";
        ++pixels;
        EXPECT_LE(GreyLevel(band.colour), previousGrey) << "lighter at the top";
        previousGrey = GreyLevel(band.colour);
    }
    EXPECT_EQ(pixels, 13);
    // 64 bands minus the 13 that hold a pixel.
    EXPECT_EQ(empty, 51);
    EXPECT_EQ(bands.front().colour, kWhite);
    EXPECT_EQ(bands.back().colour, kGray);
}

TEST(GradientBands, SineWeightsTruncateTowardZero) {
    const std::vector<GradientBand> bands =
        GradientBands(MakeColour(0, 255, 10), MakeColour(255, 0, 10), 640);
    // Band 16 of 64: t = (sin(16 pi / 63 - pi / 2) + 1) / 2 = 0.15088...
    EXPECT_EQ(RedOf(bands[16].colour), 38);     // 255 t = 38.47
    EXPECT_EQ(GreenOf(bands[16].colour), 217);  // 255 - 38.47 = 216.53
    EXPECT_EQ(BlueOf(bands[16].colour), 10);
    // 640 * 16 / 64 = 160 and 640 * 17 / 64 = 170.
    EXPECT_EQ(bands[16].start, 160);
    EXPECT_EQ(bands[16].end, 170);
    // Slow at both ends, fast in the middle.
    EXPECT_LT(RedOf(bands[1].colour) - RedOf(bands[0].colour),
              RedOf(bands[32].colour) - RedOf(bands[31].colour));
}

TEST(GradientBands, EqualColoursGiveAFlatFill) {
    for (const GradientBand& band : GradientBands(kGray, kGray, 100)) {
        EXPECT_EQ(band.colour, kGray);
    }
}

// The colour of every pixel along the gradient, as the bands give it.
std::vector<QColor> Expected(Colour c1, Colour c2, int length) {
    std::vector<QColor> pixels(static_cast<std::size_t>(length));
    for (const GradientBand& band : GradientBands(c1, c2, length)) {
        for (int p = band.start; p < band.end; ++p) {
            pixels[static_cast<std::size_t>(p)] = ToQColor(band.colour);
        }
    }
    return pixels;
}

TEST(GradientPanel, PaintsTheBandsInsideBevelAndBorder) {
    testing_support::App();
    TGPanel panel;
    panel.resize(50, 13);
    panel.SetGradient(true);
    panel.SetColor1(Qt::white);
    panel.SetColor2(QColor(128, 128, 128));
    // With no bevel or border, the gradient covers all 13 rows.
    const QImage strip = panel.grab().toImage();
    const std::vector<QColor> down = Expected(kWhite, kGray, 13);
    for (int y = 0; y < 13; ++y) {
        EXPECT_EQ(strip.pixelColor(25, y), down[static_cast<std::size_t>(y)]) << y;
    }
    EXPECT_EQ(strip.pixelColor(25, 12), QColor(128, 128, 128));

    panel.SetHorizGrad(true);
    panel.SetBorderWidth(2);
    panel.SetColor(Qt::blue);
    const QImage across = panel.grab().toImage();
    // 50 pixels wide minus a 2-pixel border on each side leaves 46 columns, starting at x = 2.
    const std::vector<QColor> right = Expected(kWhite, kGray, 46);
    for (int x = 0; x < 46; ++x) {
        EXPECT_EQ(across.pixelColor(2 + x, 6), right[static_cast<std::size_t>(x)]) << x;
    }
    EXPECT_EQ(across.pixelColor(0, 6), QColor(Qt::blue)) << "the border keeps the plain colour";
    // Row 1 lies in the top border, since the inner area starts at y = 2.
    EXPECT_EQ(across.pixelColor(25, 1), QColor(Qt::blue));

    panel.SetGradient(false);
    // With the gradient off, the middle of the panel shows the plain colour.
    EXPECT_EQ(panel.grab().toImage().pixelColor(25, 6), QColor(Qt::blue));
}

}  // namespace
}  // namespace kelwise
