#pragma once
// TSlider: a vertical slider whose knob carries its own text (the tempo sliders, "MM = 91").
// Either end may hold the larger value. Dragging reports every new value with smSet while the
// stored Position stays; the release stores it and reports smTrack. Pressing the track steps
// toward the pointer, again after 500 ms and then every 100 ms (on the Scheduler).

#include <functional>
#include <string>

#include <QWidget>

#include "widgets/repeat_timer.h"

namespace kelwise {

enum class TSlideMode { smSet, smTrack };

// Where the knob sits for a value and which value a knob position means, for a client area
// `height` pixels high.
struct SliderGeometry {
    int height = 0;
    int dy = 2;  // gap above and below the knob's travel
    int knobHeight = 16;
    int posTop = 1;  // value at the top
    int posBottom = 10;

    int Lo() const { return std::min(posTop, posBottom); }
    int Hi() const { return std::max(posTop, posBottom); }
    // Pixels the knob's top can move.
    int Travel() const { return height - knobHeight - 2 * dy; }
    int KnobTop(int value) const;
    int ClampTop(int top) const;
    int ValueAtTop(int top) const;
};

class TSlider : public QWidget {
  public:
    static constexpr int kFirstRepeatMs = 500;
    static constexpr int kRepeatMs = 100;

    explicit TSlider(Scheduler& scheduler, QWidget* parent = nullptr);

    int Position() const { return position_; }
    // Kept within the two ends; reports smSet when it changes.
    void SetPosition(int position);
    int PosTop() const { return posTop_; }
    int PosBottom() const { return posBottom_; }
    void SetPosTop(int value);
    void SetPosBottom(int value);
    // Gap between knob and side borders, 0..width / 3.
    int DX() const { return dx_; }
    void SetDX(int dx);
    // Gap above and below the knob's travel, 1..height / 4.
    int DY() const { return dy_; }
    void SetDY(int dy);
    // 4..height / 2.
    int KnobHeight() const { return knobHeight_; }
    void SetKnobHeight(int height);
    // The knob follows the pointer pixel by pixel while dragged (else it jumps between values).
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool smooth) { smooth_ = smooth; }
    // Text under the track; of "A|B" only B is shown.
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    QRect KnobRect() const;
    const QString& KnobText() const { return knobText_; }
    bool Dragging() const { return dragging_; }

    std::function<void(TSlider& sender, int position, TSlideMode mode)> OnSlideChange;
    // Supplies the knob's text for a value (the number itself when unset).
    std::function<void(TSlider& sender, int position, std::string& caption)> OnWriteKnob;
    // Replaces the knob's painting.
    std::function<void(QPainter& painter, const QRect& knob, const QString& text)> OnDrawKnob;
    // Runs after the slider is painted.
    std::function<void(QPainter& painter)> OnPaint;

    QSize sizeHint() const override { return {40, 200}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    SliderGeometry Geometry() const;
    int EffectiveDX() const;
    int DragValue(int pointerY) const;
    void WriteKnob(int value);
    void StepTowardPointer();
    QString ShownCaption() const;

    RepeatTimer repeat_;
    int position_ = 0;
    int posTop_ = 1;
    int posBottom_ = 10;
    int dx_ = 2;
    int dy_ = 2;
    int knobHeight_ = 16;
    bool smooth_ = true;
    std::string caption_ = " ";
    QString knobText_;

    bool dragging_ = false;
    int grab_ = 0;     // pointer y minus knob top at the press
    int dragTop_ = 0;  // knob top while dragging
    int lastReported_ = 0;
    bool tracking_ = false;  // the track is held
    int trackY_ = 0;
};

}  // namespace kelwise
