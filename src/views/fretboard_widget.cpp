/*
 * Connects Qt events to a TVGuitar model and a FretboardPainter. Resize and paint events push the
 * widget size into the model. The painter's damage callbacks become partial Qt update requests.
 * Mouse presses, moves and leaves go to the model in logical coordinates. Painting copies each
 * requested rectangle from the painter's screen image, which is held at a whole-number pixel
 * ratio, so every logical rectangle is read from a source rectangle scaled by that ratio.
 */
#include "views/fretboard_widget.h"

#include <cmath>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace kelwise {

FretboardWidget::FretboardWidget(TVGuitar& guitar, ErrorLog& log, QWidget* parent)
    : QWidget(parent), guitar_(guitar), painter_(guitar, log) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Damage the painter reports in logical coordinates becomes a repaint of just that rectangle,
    // while OnInvalidate asks for the whole widget.
    painter_.OnDamage = [this](const Rect& r) {
        update(QRect(r.left, r.top, r.Width(), r.Height()));
    };
    painter_.OnInvalidate = [this] { update(); };
}

FretboardWidget::~FretboardWidget() {
    // Both callbacks capture this, and painter_ outlives this body, so they are cleared to keep
    // the painter from calling back into a widget being torn down.
    painter_.OnDamage = nullptr;
    painter_.OnInvalidate = nullptr;
}

void FretboardWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    guitar_.SetSize(width(), height());
}

int FretboardWidget::PixelRatio() const {
    // A fractional ratio (1.5) paints at the next whole one and lets the drawing scale it down:
    // the painter works on whole physical pixels per logical pixel.
    return std::max(1, static_cast<int>(std::ceil(devicePixelRatioF() - 0.01)));
}

void FretboardWidget::paintEvent(QPaintEvent* event) {
    // A paint can come before any resize event, so the size is pushed here too; SetSize does
    // nothing when the size is unchanged.
    guitar_.SetSize(width(), height());
    painter_.SetPixelRatio(PixelRatio());
    const QImage& screen = painter_.Screen();
    // A full repaint also happens when the image's logical size no longer matches the widget, for
    // example right after a resize.
    if (painter_.NeedsFullPaint() || screen.deviceIndependentSize().toSize() != size()) {
        painter_.PaintAll();
    }
    QPainter p(this);
    const int ratio = painter_.PixelRatio();
    for (const QRect& r : event->region()) {
        // With ratio 2, the logical rectangle 10x10 at (5,5) reads the 20x20 pixels starting at
        // (10,10).
        p.drawImage(r, screen, QRect(r.topLeft() * ratio, r.size() * ratio));
    }
    if (OnPainted) {
        OnPainted(event->region());
    }
}

void FretboardWidget::mousePressEvent(QMouseEvent* event) {
    // Any other button is forwarded as 0.
    std::uint32_t button = 0;
    switch (event->button()) {
        case Qt::LeftButton:
            button = click::kLeft;
            break;
        case Qt::RightButton:
            button = click::kRight;
            break;
        case Qt::MiddleButton:
            button = click::kMiddle;
            break;
        default:
            break;
    }
    const QPoint pos = event->position().toPoint();
    // isEnabled is passed on, so a click on a disabled widget still reaches the model and is
    // flagged rather than dropped.
    guitar_.MouseDown(pos.x(), pos.y(), button, event->modifiers() & Qt::ShiftModifier,
                      event->modifiers() & Qt::ControlModifier, isEnabled());
}

void FretboardWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    guitar_.MouseMove(pos.x(), pos.y());
}

void FretboardWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    guitar_.MouseLeave();
}

}  // namespace kelwise
