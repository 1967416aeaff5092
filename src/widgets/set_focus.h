#pragma once
// TSetFocus places the next dialog or message box that comes up near the mouse pointer, so the
// answer is where the hand already is, and can move the focus inside it by a number of steps.
// The main window owns one and arms it (steps 0, mode 3) before it shows a message box.

#include <functional>

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace kelwise {

// Top-left corner for a window of `size` placed by `mode` around the pointer P:
// 0 centred on P; 1 centred horizontally with its top at P; 2 the same 10 px below P;
// 3 at P + (10, 10); 4 a tenth of the way from P toward its current top-left `current`.
// The window stays on `screen` as far as it fits. An unknown mode keeps `current`.
QPoint PlaceNearPointer(QPoint pointer, QSize size, QPoint current, QRect screen, int mode);

class TSetFocus : public QObject {
  public:
    explicit TSetFocus(QObject* parent = nullptr);
    ~TSetFocus() override;

    // Places the next dialog shown by `mode`, then moves its focus `focusSteps` controls forward
    // (backward when negative).
    void Arm(int focusSteps, int mode);
    void Disarm();
    bool Armed() const { return armed_; }

    // Where the pointer is; the desktop's pointer when unset.
    std::function<QPoint()> PointerPos;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool armed_ = false;
    int focusSteps_ = 0;
    int mode_ = 0;
};

}  // namespace kelwise
