/*
 * Implements a repeat-while-held arrow button and a widget stacking two of them. TTimerSpeedButton
 * tracks pressed_ (left button held) and inside_ (pointer over the button); IsDown needs both, and
 * it gates the repeated clicks and the pressed drawing. The RepeatTimer started on press runs
 * until release, and the release clicks once more only when it lands on the button. TSpinBtn
 * forwards each button's OnClick to OnUpClick or OnDownClick and splits its height between the
 * two.
 */
#include "widgets/spin_button.h"

#include <qdrawutil.h>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace kelwise {

TTimerSpeedButton::TTimerSpeedButton(Scheduler& scheduler, Arrow arrow, QWidget* parent)
    : QWidget(parent), arrow_(arrow), repeat_(scheduler) {
    setFocusPolicy(Qt::NoFocus);
}

void TTimerSpeedButton::Click() {
    if (OnClick) {
        OnClick();
    }
}

void TTimerSpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), IsDown(), 1, &palette().brush(QPalette::Button));
    QStyleOption option;
    option.initFrom(this);
    const int side = std::min(width(), height()) - 2;
    option.rect = QRect(0, 0, side, side);
    // The arrow shifts one pixel right and down while the button is down.
    option.rect.moveCenter(rect().center() + (IsDown() ? QPoint(1, 1) : QPoint()));
    style()->drawPrimitive(
        arrow_ == Arrow::Up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &option,
        &painter, this);
}

void TTimerSpeedButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    pressed_ = true;
    inside_ = true;
    update();
    // Ticks keep coming while the pointer is off the button, but they click only once it is back
    // on.
    repeat_.Start(kFirstRepeatMs, kRepeatMs, [this] {
        if (IsDown()) {
            Click();
        }
    });
}

void TTimerSpeedButton::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) {
        return;
    }
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != inside_) {
        inside_ = inside;
        update();
    }
}

void TTimerSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        return;
    }
    // Stopped before the final click so that no tick follows the release.
    repeat_.Stop();
    const bool click = rect().contains(event->position().toPoint());
    pressed_ = false;
    inside_ = false;
    update();
    if (click) {
        Click();
    }
}

TSpinBtn::TSpinBtn(Scheduler& scheduler, QWidget* parent)
    : QWidget(parent),
      up_(scheduler, TTimerSpeedButton::Arrow::Up, this),
      down_(scheduler, TTimerSpeedButton::Arrow::Down, this) {
    // OnUpClick is read at click time, so it may be assigned after construction.
    up_.OnClick = [this] {
        if (OnUpClick) {
            OnUpClick();
        }
    };
    down_.OnClick = [this] {
        if (OnDownClick) {
            OnDownClick();
        }
    };
    resize(kWidth, kHeight);
}

void TSpinBtn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The lower button takes the odd pixel: a height of 17 gives 8 and 9.
    const int upHeight = height() / 2;
    up_.setGeometry(0, 0, width(), upHeight);
    down_.setGeometry(0, upHeight, width(), height() - upHeight);
}

void TSpinBtn::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
            up_.Click();
            break;
        case Qt::Key_Down:
            down_.Click();
            break;
        case Qt::Key_Space:
            if (up_.hasFocus()) {
                up_.Click();
            } else if (down_.hasFocus()) {
                down_.Click();
            }
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

}  // namespace kelwise
