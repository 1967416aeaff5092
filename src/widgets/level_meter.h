#pragma once
// TLevelMeter: a horizontal input level bar. The level is a share of the bar (0..1); the bar is
// green over its first 70 %, yellow up to 90 % and red beyond, lit up to the level. While the
// input clips, the whole bar's frame turns red. Ticks mark each tenth.

#include <QWidget>

namespace kelwise {

class TLevelMeter : public QWidget {
  public:
    explicit TLevelMeter(QWidget* parent = nullptr);

    float Level() const { return level_; }
    bool Clipping() const { return clipping_; }
    // Repaints only when something changed.
    void SetLevel(float level, bool clipping);

    QSize sizeHint() const override { return {220, 16}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    float level_ = 0.0f;
    bool clipping_ = false;
};

}  // namespace kelwise
