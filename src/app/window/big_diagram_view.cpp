#include "app/window/big_diagram_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "chords/big_diagram.h"
#include "chords/picture_text.h"

namespace kelwise {

BigDiagramView::BigDiagramView(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize BigDiagramView::sizeHint() const {
    return BigDiagramGeometry(settings_.vertical, settings_.leftHanded, settings_.headstockRight)
        .Size();
}

void BigDiagramView::SetChord(const TDAXChord& chord, const DiagramSettings& settings) {
    chord_ = chord;
    chord_.Owner = nullptr;
    settings_ = settings;
    setFixedSize(sizeHint());
    update();
}

void BigDiagramView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const BigDiagramGeometry geometry(settings_.vertical, settings_.leftHanded,
                                      settings_.headstockRight);
    const BigDiagramPainter diagram(geometry, PictureScale(devicePixelRatio()));
    diagram.PaintChord(painter, chord_, false, true);
}

void BigDiagramView::mousePressEvent(QMouseEvent* event) {
    if (OnPress) {
        OnPress(event->position().toPoint(), event->button());
    }
}

}  // namespace kelwise
