#pragma once
// KeyboardWidget shows a TVKeyboard on screen and hands it the mouse: moves for the hover
// highlight, presses and releases for OnKeyDown and OnKeyUp. It owns the model; set the model's
// key events and options through Keyboard().

#include <QWidget>

#include "views/keyboard.h"

namespace kelwise {

class KeyboardWidget : public QWidget {
  public:
    explicit KeyboardWidget(QWidget* parent = nullptr);
    ~KeyboardWidget() override;

    TVKeyboard& Keyboard() { return keyboard_; }
    const TVKeyboard& Keyboard() const { return keyboard_; }

    QSize sizeHint() const override { return {465, 84}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    TVKeyboard keyboard_;
};

}  // namespace kelwise
