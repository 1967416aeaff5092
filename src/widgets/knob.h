#pragma once
// TKnob: a round rotary knob (the groove grid's volume and pan knobs). The value range sweeps
// clockwise from 240 degrees (Min, lower left) to -60 degrees (Max, lower right); angles count
// counter-clockwise from the right.

#include <functional>
#include <string>

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace kelwise {

// The pointer angle in degrees for an offset from the centre (dy positive upward), kept within
// the sweep: a point straight above gives 90, straight below 240.
double KnobPointerAngle(double dx, double dy);
// The value at an angle of the sweep.
int KnobValueAtAngle(double angle, int min, int max);
// The angle that shows a value.
double KnobAngleOfValue(int value, int min, int max);
// `value` within min..max and rounded down to a multiple of `granularity`.
int SnapKnobValue(int value, int min, int max, int granularity);

class TKnob : public QWidget {
  public:
    explicit TKnob(QWidget* parent = nullptr);

    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetRange(int min, int max);
    int Position() const { return position_; }
    void SetPosition(int position);
    int Granularity() const { return granularity_; }
    void SetGranularity(int step);
    // Step of Page Up and Page Down.
    int PageSize() const { return pageSize_; }
    void SetPageSize(int size) { pageSize_ = size; }
    // Goes back to 0 when released.
    bool SpringLoaded() const { return springLoaded_; }
    void SetSpringLoaded(bool spring) { springLoaded_ = spring; }
    QColor KnobColor() const { return knobColor_; }
    void SetKnobColor(QColor colour);
    QColor LineColor() const { return lineColor_; }
    void SetLineColor(QColor colour);
    // Written after the value in the position label ("64 Volume").
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    // A label that shows the value under the pointer.
    void SetPositionLabel(QLabel* label) { label_ = label; }

    // Raised whenever the position changes.
    std::function<void(TKnob& sender)> OnChange;

    QSize sizeHint() const override { return {40, 40}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QPointF Centre() const;
    double Radius() const;
    int ValueAt(QPoint point) const;
    void ShowInLabel(int value);

    int min_ = 0;
    int max_ = 127;
    int position_ = 0;
    int granularity_ = 1;
    int pageSize_ = 10;
    bool springLoaded_ = false;
    QColor knobColor_;
    QColor lineColor_ = Qt::black;
    std::string caption_;
    QPointer<QLabel> label_;
    bool dragging_ = false;
};

}  // namespace kelwise
