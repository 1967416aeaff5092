#pragma once
// Shared by the widget tests: the one application object of the run, letting queued events run,
// and sending mouse and key events the way the window system would.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "testing/test_application.h"

namespace kelwise::testing_support {

inline QApplication& App() {
    return TestApplication();
}

inline void Settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

inline void Mouse(QWidget& target, QEvent::Type type, QPoint at,
                  Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF local(at);
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, target.mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    QApplication::sendEvent(&target, &event);
}

// A mouse move with a button held, as during a drag.
inline void Drag(QWidget& target, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF local(at);
    QMouseEvent event(QEvent::MouseMove, local, target.mapToGlobal(local), Qt::NoButton, button,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

inline void Click(QWidget& target, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(target, QEvent::MouseButtonPress, at, button);
    Mouse(target, QEvent::MouseButtonRelease, at, button);
}

inline void Key(QWidget& target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&target, &release);
}

}  // namespace kelwise::testing_support
