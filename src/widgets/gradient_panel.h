#pragma once
// TGPanel: a panel that can fill itself with a two-colour gradient in 64 bands (the shaded strips
// and backgrounds of the window). The bands are weighted by a sine, so the colour changes slowly
// at both ends.

#include <functional>
#include <vector>

#include <QColor>
#include <QWidget>

#include "base/colours.h"

namespace kelwise {

inline constexpr int kGradientBands = 64;

struct GradientBand {
    int start = 0;  // first pixel
    int end = 0;    // one past the last pixel; equal to start for an empty band
    Colour colour;
};

// The bands of a gradient over `length` pixels: band i covers i * length div n up to
// (i + 1) * length div n; each channel is c1's plus the difference to c2's times
// (sin(i * pi / (n - 1) - pi / 2) + 1) / 2, truncated toward zero.
std::vector<GradientBand> GradientBands(Colour c1, Colour c2, int length,
                                        int bands = kGradientBands);

class TGPanel : public QWidget {
  public:
    explicit TGPanel(QWidget* parent = nullptr);

    bool Gradient() const { return gradient_; }
    void SetGradient(bool on);
    // Left to right instead of top to bottom.
    bool HorizGrad() const { return horizontal_; }
    void SetHorizGrad(bool on);
    QColor Color1() const { return color1_; }
    void SetColor1(QColor colour);
    QColor Color2() const { return color2_; }
    void SetColor2(QColor colour);
    // The plain fill when the gradient is off.
    QColor Color() const { return color_; }
    void SetColor(QColor colour);
    // A raised bevel and a border inside it; the gradient fills what is left.
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);

    // Raised after the panel is painted.
    std::function<void(QPainter& painter)> OnDraw;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool gradient_ = false;
    bool horizontal_ = false;
    QColor color1_ = Qt::white;
    QColor color2_ = Qt::gray;
    QColor color_;
    int bevelWidth_ = 0;
    int borderWidth_ = 0;
};

}  // namespace kelwise
