/*
 * Implements a vertical slider whose value range may run either way. SliderGeometry is the pure
 * mapping between values and knob-top pixels, and TSlider handles input and painting. Geometry()
 * limits the raw gaps and knob height to the widget's size before any mapping, and each change of
 * the shown value goes through WriteKnob so the knob text follows. A drag moves only dragTop_ and
 * reports values with smSet; position_ changes on release, with smTrack. Holding the track starts
 * a RepeatTimer that steps one unit toward the pointer through SetPosition.
 */
#include "widgets/slider.h"

#include <algorithm>
#include <cmath>

#include <qdrawutil.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include "widgets/qt_text.h"

namespace kelwise {

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDivRound(int a, int b, int c) {
    // Computed in double so that a * b cannot overflow int.
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

// `value` limited to low..high; low wins when the range is empty (a tiny control).
int Within(int value, int low, int high) {
    return std::max(low, std::min(value, high));
}

}  // namespace

// Values fill the travel from Lo down to Hi when posTop is the smaller end, and are mirrored
// through posTop + posBottom - value otherwise. With height 300, dy 3 and knob 24 the travel is
// 270. For posTop 200 and posBottom 60, value 200 mirrors to 60 and sits at top 3.
int SliderGeometry::KnobTop(int value) const {
    const int range = Hi() - Lo();
    // An empty range or no travel pins the knob at the top gap instead of dividing by zero.
    if (range <= 0 || Travel() <= 0) {
        return dy;
    }
    const int p = std::clamp(posTop < posBottom ? value : posTop + posBottom - value, Lo(), Hi());
    return dy + MulDivRound(Travel(), p - Lo(), range);
}

int SliderGeometry::ClampTop(int top) const {
    // max applies last, so when the knob cannot fit, the top gap wins.
    return std::max(dy, std::min(top, height - knobHeight - dy));
}

int SliderGeometry::ValueAtTop(int top) const {
    const int travel = Travel();
    // The clamped offset is scaled back and rounded. Top 273 in the example above gives 60 + 140 *
    // 270 / 270 = 200, which mirrors to 60.
    const int v = travel <= 0 ? Lo() : Lo() + MulDivRound(Hi() - Lo(), ClampTop(top) - dy, travel);
    return posTop < posBottom ? v : posTop + posBottom - v;
}

TSlider::TSlider(Scheduler& scheduler, QWidget* parent) : QWidget(parent), repeat_(scheduler) {
    setFocusPolicy(Qt::StrongFocus);
    // position_ starts at 0, outside the default 1..10, so it becomes 1 before the first knob text
    // is written.
    position_ = std::clamp(position_, std::min(posTop_, posBottom_), std::max(posTop_, posBottom_));
    WriteKnob(position_);
}

SliderGeometry TSlider::Geometry() const {
    SliderGeometry g;
    g.height = height();
    // Raw settings are limited by the current size: at 300 pixels, dy may be 1..75 and the knob
    // 4..150.
    g.dy = Within(dy_, 1, height() / 4);
    g.knobHeight = Within(knobHeight_, 4, height() / 2);
    g.posTop = posTop_;
    g.posBottom = posBottom_;
    return g;
}

int TSlider::EffectiveDX() const {
    return Within(dx_, 0, width() / 3);
}

QRect TSlider::KnobRect() const {
    const SliderGeometry g = Geometry();
    const int top = dragging_ ? dragTop_ : g.KnobTop(position_);
    const int dx = EffectiveDX();
    return QRect(dx, top, width() - 2 * dx, g.knobHeight);
}

void TSlider::SetPosition(int position) {
    const SliderGeometry g = Geometry();
    position = std::clamp(position, g.Lo(), g.Hi());
    // A request clamped to the current value reports nothing, so Down at the bottom end is silent.
    if (position == position_) {
        return;
    }
    position_ = position;
    if (OnSlideChange) {
        OnSlideChange(*this, position_, TSlideMode::smSet);
    }
    WriteKnob(position_);
    update();
}

void TSlider::SetPosTop(int value) {
    posTop_ = value;
    // Narrowing the range pulls position_ inside without calling OnSlideChange: posTop 80 with
    // position 91 gives 80.
    position_ = std::clamp(position_, std::min(posTop_, posBottom_), std::max(posTop_, posBottom_));
    WriteKnob(position_);
    update();
}

void TSlider::SetPosBottom(int value) {
    posBottom_ = value;
    position_ = std::clamp(position_, std::min(posTop_, posBottom_), std::max(posTop_, posBottom_));
    WriteKnob(position_);
    update();
}

void TSlider::SetDX(int dx) {
    dx_ = dx;
    update();
}

void TSlider::SetDY(int dy) {
    dy_ = dy;
    update();
}

void TSlider::SetKnobHeight(int height) {
    knobHeight_ = height;
    update();
}

void TSlider::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    update();
}

QString TSlider::ShownCaption() const {
    const QString caption = FromBytes(caption_);
    // Only the text after the first bar is shown. The default caption " " trims to empty, which
    // hides the caption row.
    const qsizetype bar = caption.indexOf('|');
    return (bar < 0 ? caption : caption.mid(bar + 1)).trimmed();
}

void TSlider::WriteKnob(int value) {
    std::string text = std::to_string(value);
    if (OnWriteKnob) {
        OnWriteKnob(*this, value, text);
    }
    knobText_ = FromBytes(text);
}

int TSlider::DragValue(int pointerY) const {
    const SliderGeometry g = Geometry();
    return g.ValueAtTop(g.ClampTop(pointerY - grab_));
}

void TSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    const QRect knob = KnobRect();
    if (knob.contains(at)) {
        dragging_ = true;
        grab_ = at.y() - knob.top();
        dragTop_ = knob.top();
        // Because this starts from the stored value, a drag that never changes the value reports
        // nothing.
        lastReported_ = position_;
        return;
    }
    tracking_ = true;
    trackY_ = at.y();
    StepTowardPointer();
    repeat_.Start(kFirstRepeatMs, kRepeatMs, [this] { StepTowardPointer(); });
}

void TSlider::mouseMoveEvent(QMouseEvent* event) {
    const int y = event->position().toPoint().y();
    if (tracking_) {
        trackY_ = y;
        return;
    }
    if (!dragging_) {
        return;
    }
    const SliderGeometry g = Geometry();
    const int top = g.ClampTop(y - grab_);
    const int value = g.ValueAtTop(top);
    // Rough dragging snaps the knob to the top of the value under it.
    dragTop_ = smooth_ ? top : g.KnobTop(value);
    if (value != lastReported_) {
        lastReported_ = value;
        if (OnSlideChange) {
            OnSlideChange(*this, value, TSlideMode::smSet);
        }
        WriteKnob(value);
    }
    update();
}

void TSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (tracking_) {
        tracking_ = false;
        repeat_.Stop();
        return;
    }
    if (!dragging_) {
        return;
    }
    const int value = DragValue(event->position().toPoint().y());
    dragging_ = false;
    if (value != position_) {
        position_ = value;
        if (OnSlideChange) {
            OnSlideChange(*this, position_, TSlideMode::smTrack);
        }
    }
    WriteKnob(position_);
    update();
}

void TSlider::StepTowardPointer() {
    const QRect knob = KnobRect();
    int towardTop = 0;
    if (trackY_ < knob.top()) {
        towardTop = 1;
    } else if (trackY_ > knob.bottom()) {
        towardTop = -1;
    }
    if (towardTop != 0) {
        // Above the knob towardTop is +1, which raises the value when posTop is the larger end and
        // lowers it otherwise.
        SetPosition(position_ + (posTop_ > posBottom_ ? towardTop : -towardTop));
    }
}

void TSlider::keyPressEvent(QKeyEvent* event) {
    // Keys are consumed during a drag so that position_ cannot change underneath it.
    if (dragging_) {
        event->accept();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Up:
            SetPosition(position_ + 1);
            break;
        case Qt::Key_Down:
            SetPosition(position_ - 1);
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void TSlider::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void TSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.fillRect(rect(), pal.window());
    qDrawShadePanel(&painter, rect(), pal, true, 1);

    const SliderGeometry g = Geometry();
    const QString caption = ShownCaption();
    const int captionHeight = caption.isEmpty() ? 0 : fontMetrics().height();
    const int middle = width() / 2;
    const int trackBottom = height() - g.dy - captionHeight - 1;
    painter.setPen(pal.color(QPalette::Dark));
    painter.drawLine(middle, g.dy, middle, trackBottom);
    painter.setPen(pal.color(QPalette::Light));
    painter.drawLine(middle + 1, g.dy, middle + 1, trackBottom);
    if (!caption.isEmpty()) {
        painter.setPen(pal.color(QPalette::WindowText));
        painter.drawText(QRect(0, height() - g.dy - captionHeight, width(), captionHeight),
                         Qt::AlignCenter, caption);
    }

    const QRect knob = KnobRect();
    if (OnDrawKnob) {
        OnDrawKnob(painter, knob, knobText_);
    } else {
        // The knob looks like a push button carrying its text.
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = knob;
        option.text = knobText_;
        option.state |= dragging_ ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    }
    if (OnPaint) {
        OnPaint(painter);
    }
}

}  // namespace kelwise
