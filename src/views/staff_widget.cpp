/*
 * Connects a TORBStaff model to a Qt widget. The model's change callback repaints the widget, and
 * resizes and paints keep the model's size equal to the widget's. Every press goes to the model's
 * MouseDown, while left presses and releases become OnNoteDown and OnNoteUp for one remembered
 * note index.
 */
#include "views/staff_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "views/staff_painter.h"

namespace kelwise {

StaffWidget::StaffWidget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    staff_.OnChanged = [this] { update(); };
}

StaffWidget::~StaffWidget() {
    // Detached first because the lambda captures this, and the model still exists until the
    // destructor body has run.
    staff_.OnChanged = nullptr;
}

void StaffWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    staff_.SetSize(width(), height());
}

void StaffWidget::paintEvent(QPaintEvent* event) {
    // Keeps the model from being drawn at a size it was not given.
    if (staff_.Width() != width() || staff_.Height() != height()) {
        staff_.SetSize(width(), height());
    }
    QPainter painter(this);
    painter.setClipRegion(event->region());
    PaintStaff(painter, staff_, symbols_, font());
}

void StaffWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    staff_.MouseDown(pos.x(), pos.y());
    // The model sees presses of every button; only the left button tracks a note.
    if (event->button() != Qt::LeftButton) {
        return;
    }
    pressedNote_ = staff_.NoteAt(pos.x(), pos.y());
    if (pressedNote_ >= 0 && OnNoteDown) {
        OnNoteDown(pressedNote_);
    }
}

void StaffWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || pressedNote_ < 0) {
        return;
    }
    const int note = pressedNote_;
    // Reset before the callback, so a later release with no new press raises nothing.
    pressedNote_ = -1;
    if (OnNoteUp) {
        OnNoteUp(note);
    }
}

void StaffWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // The cursor shows whether a click here would hit a note head.
    const bool overNote = staff_.NoteAt(pos.x(), pos.y()) >= 0;
    setCursor(overNote ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

}  // namespace kelwise
