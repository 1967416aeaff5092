/*
 * Shows a TVKeyboard and passes Qt resize, paint and mouse events on to it. The model's OnChanged
 * and OnRepaint callbacks come back as full or partial widget updates, so the model decides what
 * gets repainted.
 */
#include "views/keyboard_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "views/keyboard_painter.h"

namespace kelwise {

KeyboardWidget::KeyboardWidget(QWidget* parent) : QWidget(parent) {
    // Mouse tracking delivers moves with no button held, which the hover highlight needs.
    setMouseTracking(true);
    // The painter covers every pixel, so Qt does not need to clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    keyboard_.OnChanged = [this] { update(); };
    keyboard_.OnRepaint = [this](const Rect& r) {
        update(QRect(r.left, r.top, r.Width(), r.Height()));
    };
}

KeyboardWidget::~KeyboardWidget() {
    // keyboard_ is destroyed after this body runs; clearing the callbacks stops it from calling
    // update on a widget that is being torn down.
    keyboard_.OnChanged = nullptr;
    keyboard_.OnRepaint = nullptr;
}

void KeyboardWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    keyboard_.SetSize(width(), height());
}

void KeyboardWidget::paintEvent(QPaintEvent* event) {
    if (keyboard_.Width() != width() || keyboard_.Height() != height()) {
        keyboard_.SetSize(width(), height());
    }
    QPainter painter(this);
    painter.setClipRegion(event->region());
    PaintKeyboard(painter, keyboard_, font());
}

void KeyboardWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    keyboard_.MouseDown(pos.x(), pos.y());
}

void KeyboardWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    keyboard_.MouseUp(pos.x(), pos.y());
}

void KeyboardWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    keyboard_.MouseMove(pos.x(), pos.y());
}

void KeyboardWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    keyboard_.MouseLeave();
}

}  // namespace kelwise
