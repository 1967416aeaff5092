#pragma once
// FretboardWidget shows a TVGuitar on screen. It owns the painter; the model belongs to whoever
// created it. A full paint happens only when the model or the size asks for it; otherwise the
// widget repaints just the areas the painter reports as changed. The board is painted at the
// screen's density (whole physical pixels per logical pixel); the widget's size, the areas and
// the mouse positions stay logical.

#include <functional>

#include <QRegion>
#include <QWidget>

#include "views/fretboard_painter.h"

namespace kelwise {

class FretboardWidget : public QWidget {
  public:
    FretboardWidget(TVGuitar& guitar, ErrorLog& log, QWidget* parent = nullptr);
    ~FretboardWidget() override;

    FretboardPainter& Painter() { return painter_; }
    TVGuitar& Guitar() { return guitar_; }

    QSize sizeHint() const override { return {1071, 181}; }
    // Physical pixels per logical pixel the board is painted with on this widget's screen.
    int PixelRatio() const;

    // Called with the region of every paint event, after painting it.
    std::function<void(const QRegion&)> OnPainted;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    TVGuitar& guitar_;
    FretboardPainter painter_;
};

}  // namespace kelwise
