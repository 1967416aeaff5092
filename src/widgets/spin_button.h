#pragma once
// The up/down button pair of the number editors. A held button repeats its click: once 400 ms
// after the press, then every 100 ms while the button stays pressed with the pointer on it; the
// ordinary click on release still counts. Timing runs on the Scheduler.

#include <functional>

#include <QWidget>

#include "widgets/repeat_timer.h"

namespace kelwise {

class TTimerSpeedButton : public QWidget {
  public:
    enum class Arrow { Up, Down };
    static constexpr int kFirstRepeatMs = 400;
    static constexpr int kRepeatMs = 100;

    TTimerSpeedButton(Scheduler& scheduler, Arrow arrow, QWidget* parent = nullptr);

    // Shown pressed: held down with the pointer on it.
    bool IsDown() const { return pressed_ && inside_; }
    void Click();

    std::function<void()> OnClick;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Arrow arrow_;
    RepeatTimer repeat_;
    bool pressed_ = false;
    bool inside_ = false;
};

// Two buttons stacked in 15 x 17 pixels. Up and Down arrow keys click them; Space clicks the
// one that has the focus.
class TSpinBtn : public QWidget {
  public:
    static constexpr int kWidth = 15;
    static constexpr int kHeight = 17;

    explicit TSpinBtn(Scheduler& scheduler, QWidget* parent = nullptr);

    TTimerSpeedButton& UpButton() { return up_; }
    TTimerSpeedButton& DownButton() { return down_; }

    std::function<void()> OnUpClick;
    std::function<void()> OnDownClick;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    TTimerSpeedButton up_;
    TTimerSpeedButton down_;
};

}  // namespace kelwise
