/*
 * Holds a clamped input level and a clipping flag and draws them as a horizontal bar. SetLevel
 * stores both and asks for a repaint only on a change. paintEvent then draws three coloured bands
 * lit up to the level, tick lines, and a frame whose colour and width show clipping.
 */
#include "widgets/level_meter.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

namespace kelwise {

namespace {

// Band edges as shares of the bar: green below 0.7, yellow from 0.7 to 0.9, red from 0.9 to the
// end.
constexpr float kYellowFrom = 0.7f;
constexpr float kRedFrom = 0.9f;

}  // namespace

TLevelMeter::TLevelMeter(QWidget* parent) : QWidget(parent) {
    setMinimumSize(80, 12);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TLevelMeter::SetLevel(float level, bool clipping) {
    // NaN or infinity counts as silence; 1.3 becomes 1.0 and -0.2 becomes 0.0.
    level = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
    if (level == level_ && clipping == clipping_) {
        return;
    }
    level_ = level;
    clipping_ = clipping;
    update();
}

void TLevelMeter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The half-pixel inset centres the frame's one-pixel lines on pixels.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF inside = frame.adjusted(2, 2, -2, -2);
    p.fillRect(frame, QColor(40, 40, 40));
    const auto at = [&inside](float share) { return inside.left() + share * inside.width(); };
    struct Zone {
        float from, to;
        QColor lit;
    };
    for (const Zone& zone : {Zone{0.0f, kYellowFrom, QColor(40, 190, 60)},
                             Zone{kYellowFrom, kRedFrom, QColor(230, 200, 40)},
                             Zone{kRedFrom, 1.0f, QColor(220, 50, 40)}}) {
        const QRectF band(at(zone.from), inside.top(), at(zone.to) - at(zone.from),
                          inside.height());
        p.fillRect(band, zone.lit.darker(400));
        // With level 0.8, green lights fully to 0.7 and yellow from 0.7 to 0.8. Red stays dark
        // because 0.8 is not above 0.9.
        const float litTo = std::min(level_, zone.to);
        if (litTo > zone.from) {
            p.fillRect(QRectF(band.left(), band.top(), at(litTo) - band.left(), band.height()),
                       zone.lit);
        }
    }
    p.setPen(QColor(0, 0, 0, 120));
    // Nine ticks, at 0.1 to 0.9.
    for (int tick = 1; tick < 10; ++tick) {
        const double x = at(static_cast<float>(tick) / 10.0f);
        p.drawLine(QPointF(x, inside.top()), QPointF(x, inside.bottom()));
    }
    // The frame is drawn last so it lies over the bands.
    p.setPen(QPen(clipping_ ? QColor(230, 0, 0) : QColor(120, 120, 120), clipping_ ? 2.0 : 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame);
}

}  // namespace kelwise
