/*
 * Computes sine-weighted colour bands for a two-colour gradient and paints them in TGPanel.
 * GradientBands only does arithmetic: it splits length pixels into bands by integer division and
 * blends each channel by a weight t running from 0 to 1. paintEvent fills the whole rect with the
 * plain colour, lays the bands over the area inside bevel and border, draws the bevel and then
 * calls OnDraw. Every setter stores its value and schedules a repaint.
 */
#include "widgets/gradient_panel.h"

#include <cmath>
#include <numbers>

#include <qdrawutil.h>
#include <QPainter>

#include "base/qt_colour.h"

namespace kelwise {

namespace {}  // namespace

std::vector<GradientBand> GradientBands(Colour c1, Colour c2, int length, int bands) {
    std::vector<GradientBand> result;
    if (bands < 1 || length < 0) {
        return result;
    }
    result.reserve(static_cast<std::size_t>(bands));
    for (int i = 0; i < bands; ++i) {
        // t is 0 for the first band and 1 for the last; for band 16 of 64, t = (sin(16 pi / 63 -
        // pi / 2) + 1) / 2, about 0.151. A single band takes c1, which avoids dividing by zero.
        const double t =
            bands == 1
                ? 0.0
                : (std::sin(i * std::numbers::pi / (bands - 1) - std::numbers::pi / 2) + 1) / 2;
        const auto channel = [t](int a, int b) { return a + static_cast<int>((b - a) * t); };
        // Widened so (i + 1) times a large length cannot overflow before the division; 13 pixels
        // over 64 bands leaves 51 bands with start equal to end.
        const long long span = length;
        result.push_back(
            {static_cast<int>(i * span / bands), static_cast<int>((i + 1) * span / bands),
             MakeColour(channel(RedOf(c1), RedOf(c2)), channel(GreenOf(c1), GreenOf(c2)),
                        channel(BlueOf(c1), BlueOf(c2)))});
    }
    return result;
}

TGPanel::TGPanel(QWidget* parent) : QWidget(parent), color_(palette().color(QPalette::Window)) {}

void TGPanel::SetGradient(bool on) {
    gradient_ = on;
    update();
}

void TGPanel::SetHorizGrad(bool on) {
    horizontal_ = on;
    update();
}

void TGPanel::SetColor1(QColor colour) {
    color1_ = colour;
    update();
}

void TGPanel::SetColor2(QColor colour) {
    color2_ = colour;
    update();
}

void TGPanel::SetColor(QColor colour) {
    color_ = colour;
    update();
}

void TGPanel::SetBevelWidth(int width) {
    // Negative widths are clamped to 0 so the inset can never grow the inner rect.
    bevelWidth_ = std::max(width, 0);
    update();
}

void TGPanel::SetBorderWidth(int width) {
    borderWidth_ = std::max(width, 0);
    update();
}

void TGPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int inset = bevelWidth_ + borderWidth_;
    const QRect inner = rect().adjusted(inset, inset, -inset, -inset);
    painter.fillRect(rect(), color_);
    // inner is invalid when the inset takes up the whole panel; then only the plain fill shows.
    if (gradient_ && inner.isValid()) {
        const int length = horizontal_ ? inner.width() : inner.height();
        for (const GradientBand& band :
             GradientBands(FromQColor(color1_), FromQColor(color2_), length)) {
            // Empty bands appear whenever the length is smaller than the band count.
            if (band.end <= band.start) {
                continue;
            }
            const QRect area = horizontal_ ? QRect(inner.left() + band.start, inner.top(),
                                                   band.end - band.start, inner.height())
                                           : QRect(inner.left(), inner.top() + band.start,
                                                   inner.width(), band.end - band.start);
            painter.fillRect(area, ToQColor(band.colour));
        }
    }
    if (bevelWidth_ > 0) {
        qDrawShadePanel(&painter, rect(), palette(), false, bevelWidth_);
    }
    // Called last, so its drawing lies over the gradient and bevel.
    if (OnDraw) {
        OnDraw(painter);
    }
}

}  // namespace kelwise
