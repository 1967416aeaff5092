/*
 * Converts between pointer offsets, angles and values for a rotary knob, and builds the TKnob
 * widget on those free functions. A press or drag goes from Centre through KnobPointerAngle and
 * KnobValueAtAngle to SnapKnobValue, and painting goes back through KnobAngleOfValue. Every
 * position change passes through SetPosition, which snaps the value, repaints and raises OnChange
 * only when the value really differs. SetRange and SetGranularity snap the stored position again,
 * so it stays inside the range and on the step.
 */
#include "widgets/knob.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "base/numbers.h"
#include "widgets/qt_text.h"

namespace kelwise {

namespace {

constexpr double kMinAngle = 240.0;
constexpr double kMaxAngle = -60.0;
// The sweep covers 300 degrees, the span that value differences are scaled against.
constexpr double kSweep = kMinAngle - kMaxAngle;

}  // namespace

double KnobPointerAngle(double dx, double dy) {
    // Straight below, atan2 gives -90, which is not below -90 and would clamp to -60, the maximum;
    // this case sends it to the minimum instead. The centre itself, (0, 0), also gives 240.
    if (dx == 0.0) {
        return dy > 0.0 ? 90.0 : kMinAngle;
    }
    double angle = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    // For example, (-5, -5) gives -135, which becomes 225; (-1, -10) gives about -95.7, which
    // becomes 264.3 and is then clamped to 240.
    if (angle < -90.0) {
        angle += 360.0;  // the lower left belongs to the top of the sweep
    }
    return std::clamp(angle, kMaxAngle, kMinAngle);
}

int KnobValueAtAngle(double angle, int min, int max) {
    // For 0..127 at 90 degrees: (240 - 90) * 127 / 300 = 63.5, and lround rounds it up to 64. A
    // reversed range (min above max) works as well, because the difference keeps its sign.
    return min + static_cast<int>(std::lround((kMinAngle - angle) * (max - min) / kSweep));
}

double KnobAngleOfValue(int value, int min, int max) {
    // An empty range would divide by zero, so its pointer sits at the start of the sweep.
    if (max == min) {
        return kMinAngle;
    }
    // The value is clamped first, so a value outside the range pins the pointer at the nearer end
    // of the sweep.
    return kMinAngle -
           kSweep * (std::clamp(value, std::min(min, max), std::max(min, max)) - min) / (max - min);
}

int SnapKnobValue(int value, int min, int max, int granularity) {
    const int low = std::min(min, max);
    const int high = std::max(min, max);
    value = std::clamp(value, low, high);
    if (granularity > 1) {
        // The value is rounded down to a multiple, so 7 at step 2 becomes 6. The result can fall
        // below the range: 1 in 1..9 at step 4 drops to 0, and the next step moves it up to 4.
        value -= Modulo(value, granularity);
        if (value < low) {
            value += granularity;  // the lowest multiple inside the range
        }
        if (value > high) {
            // When the range holds no multiple of the step, the low end is returned without
            // snapping.
            value = low;  // no multiple inside the range at all
        }
    }
    return value;
}

// The knob colour starts as the palette's button colour. Strong focus lets the arrow and page keys
// reach the knob, and mouse tracking delivers moves with no button held, so the label can follow
// the pointer while it hovers.
TKnob::TKnob(QWidget* parent) : QWidget(parent), knobColor_(palette().color(QPalette::Button)) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    resize(40, 40);
}

void TKnob::SetRange(int min, int max) {
    min_ = min;
    max_ = max;
    // A new range can leave the position outside it, so the position is snapped again. OnChange
    // fires only if the position moved, but the knob always repaints, because the pointer angle
    // depends on the range.
    const int snapped = SnapKnobValue(position_, min_, max_, granularity_);
    if (snapped != position_) {
        position_ = snapped;
        if (OnChange) {
            OnChange(*this);
        }
    }
    update();
}

void TKnob::SetPosition(int position) {
    // The comparison comes after snapping, so a request that snaps to the current value raises no
    // OnChange and causes no repaint.
    position = SnapKnobValue(position, min_, max_, granularity_);
    if (position == position_) {
        return;
    }
    position_ = position;
    update();
    if (OnChange) {
        OnChange(*this);
    }
}

void TKnob::SetGranularity(int step) {
    // A step below 1 counts as 1. Setting the current position again snaps it to the new step.
    granularity_ = std::max(step, 1);
    SetPosition(position_);
}

void TKnob::SetKnobColor(QColor colour) {
    knobColor_ = colour;
    update();
}

void TKnob::SetLineColor(QColor colour) {
    lineColor_ = colour;
    update();
}

QPointF TKnob::Centre() const {
    return QPointF(width() / 2.0, height() / 2.0);
}

double TKnob::Radius() const {
    // One pixel of margin keeps the 1-pixel outline inside the widget.
    return std::min(width(), height()) / 2.0 - 1.0;
}

int TKnob::ValueAt(QPoint point) const {
    const QPointF offset = QPointF(point) - Centre();
    // Widget y grows downward, so it is negated to fit the upward-positive angle convention.
    const double angle = KnobPointerAngle(offset.x(), -offset.y());
    return SnapKnobValue(KnobValueAtAngle(angle, min_, max_), min_, max_, granularity_);
}

void TKnob::ShowInLabel(int value) {
    if (label_) {
        label_->setText(QString("%1 %2").arg(value).arg(FromBytes(caption_)));
    }
}

void TKnob::mousePressEvent(QMouseEvent* event) {
    const QPointF offset = event->position() - Centre();
    // Presses more than half a pixel outside the round face are ignored, so the empty corners of a
    // widget that is not square do nothing.
    if (event->button() != Qt::LeftButton || std::hypot(offset.x(), offset.y()) > Radius() + 0.5) {
        return;
    }
    setFocus(Qt::MouseFocusReason);
    dragging_ = true;
    SetPosition(ValueAt(event->position().toPoint()));
}

void TKnob::mouseMoveEvent(QMouseEvent* event) {
    // A move with no drag in progress only updates the label; only a drag changes the position.
    const int value = ValueAt(event->position().toPoint());
    ShowInLabel(value);
    if (dragging_) {
        SetPosition(value);
    }
}

void TKnob::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) {
        return;
    }
    dragging_ = false;
    // A spring-loaded knob returns to 0 through SetPosition, so 0 is still clamped and snapped
    // into the range.
    SetPosition(springLoaded_ ? 0 : ValueAt(event->position().toPoint()));
}

void TKnob::keyPressEvent(QKeyEvent* event) {
    // Steps use the granularity or the page size. SetPosition clamps and snaps the target, so a
    // step past an end stops at the nearest value that snaps into the range. Unhandled keys go to
    // the base class and are not accepted here.
    switch (event->key()) {
        case Qt::Key_PageUp:
            SetPosition(position_ + pageSize_);
            break;
        case Qt::Key_PageDown:
            SetPosition(position_ - pageSize_);
            break;
        case Qt::Key_End:
            SetPosition(max_);
            break;
        case Qt::Key_Home:
            SetPosition(min_);
            break;
        case Qt::Key_Left:
        case Qt::Key_Down:
            SetPosition(position_ - granularity_);
            break;
        case Qt::Key_Right:
        case Qt::Key_Up:
            SetPosition(position_ + granularity_);
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void TKnob::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = Centre();
    const double radius = Radius();
    const QRectF face(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

    painter.setBrush(knobColor_);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(face);
    // Light from the upper left: a highlight arc there, a shadow arc on the lower right.
    const QRectF rim = face.adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette().color(QPalette::Light), 2));
    // Qt measures arc angles in sixteenths of a degree, so these arcs span 60 to 180 degrees
    // (upper left) and 240 to 360 degrees (lower right).
    painter.drawArc(rim, 60 * 16, 120 * 16);
    painter.setPen(QPen(palette().color(QPalette::Dark), 2));
    painter.drawArc(rim, 240 * 16, 120 * 16);

    const double angle = KnobAngleOfValue(position_, min_, max_) * std::numbers::pi / 180.0;
    const double length = radius - 1.0;
    painter.setPen(QPen(lineColor_, 2, Qt::SolidLine, Qt::RoundCap));
    // The sine is negated because widget y grows downward.
    painter.drawLine(centre, centre + QPointF(std::cos(angle) * length, -std::sin(angle) * length));

    if (hasFocus()) {
        // The dotted focus frame is drawn without antialiasing, one pixel in from the right and
        // bottom edges.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace kelwise
