/*
 * Places the first top-level dialog shown after Arm near the pointer, and can then shift its focus
 * by Tab or Shift+Tab presses. Arm installs the object as an application-wide event filter.
 * eventFilter reacts to the first Show of a window QDialog: it disarms so no later dialog is
 * touched, lets the dialog run its own show handling, then moves it with PlaceNearPointer. Focus
 * steps are queued and hold the dialog through a QPointer, so a dialog that is gone by then is
 * skipped.
 */
#include "widgets/set_focus.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>

namespace kelwise {

QPoint PlaceNearPointer(QPoint pointer, QSize size, QPoint current, QRect screen, int mode) {
    const int w = size.width();
    const int h = size.height();
    QPoint place;
    switch (mode) {
        case 0:
            place = pointer - QPoint(w / 2, h / 2);
            break;
        case 1:
            place = QPoint(pointer.x() - w / 2, pointer.y());
            break;
        case 2:
            place = QPoint(pointer.x() - w / 2, pointer.y() + 10);
            break;
        case 3:
            place = pointer + QPoint(10, 10);
            break;
        case 4:
            // Pointer (500, 400) and current (50, 0) give (500, 400) + (-45, -40) = (455, 360).
            place = pointer + (current - pointer) / 10;
            break;
        default:
            return current;
    }
    // With screen 0..1000 and width 200, x is held to 0..800. max runs last, so a window wider
    // than the screen keeps its left edge on the screen.
    place.setX(std::max(screen.left(), std::min(place.x(), screen.left() + screen.width() - w)));
    place.setY(std::max(screen.top(), std::min(place.y(), screen.top() + screen.height() - h)));
    return place;
}

TSetFocus::TSetFocus(QObject* parent) : QObject(parent) {}

TSetFocus::~TSetFocus() {
    Disarm();
}

void TSetFocus::Arm(int focusSteps, int mode) {
    focusSteps_ = focusSteps;
    mode_ = mode;
    if (!armed_) {
        qApp->installEventFilter(this);
        armed_ = true;
    }
}

void TSetFocus::Disarm() {
    if (armed_) {
        qApp->removeEventFilter(this);
        armed_ = false;
    }
}

bool TSetFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show) {
        return false;
    }
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow()) {
        return false;
    }
    // Disarmed first so that only this dialog is placed.
    Disarm();
    // Let the dialog finish its own show handling first: a message box fixes its size there.
    static_cast<QObject*>(dialog)->event(event);
    const QPoint pointer = PointerPos ? PointerPos() : QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen) {
        screen = dialog->screen();
    }
    // A pointer that is on no screen falls back to the dialog's own screen; with neither, a 640 x
    // 480 area bounds the move.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    dialog->move(
        PlaceNearPointer(pointer, dialog->frameGeometry().size(), dialog->pos(), area, mode_));

    if (focusSteps_ != 0) {
        const int steps = focusSteps_;
        QPointer<QDialog> target(dialog);
        QMetaObject::invokeMethod(
            dialog,
            [target, steps] {
                if (!target) {
                    return;
                }
                const int key = steps > 0 ? Qt::Key_Tab : Qt::Key_Backtab;
                for (int i = 0; i < std::abs(steps); ++i) {
                    // Each press goes to whatever has the focus at that moment, so the steps chain
                    // from one control to the next.
                    QWidget* focus = target->focusWidget() ? target->focusWidget() : target.data();
                    QKeyEvent press(QEvent::KeyPress, key,
                                    steps > 0 ? Qt::NoModifier : Qt::ShiftModifier);
                    QApplication::sendEvent(focus, &press);
                }
            },
            Qt::QueuedConnection);
    }
    return true;  // the show event has been handled above
}

}  // namespace kelwise
