/*
 * Shows one chord's big diagram and keeps the drawn picture at the screen's pixel scale. SetChord
 * repaints only the cells that changed on the kept picture when orientation and scale are the same
 * as before; otherwise it draws a new picture. Each call also fixes the widget's size from the
 * geometry. paintEvent copies the kept picture to the screen. Mouse presses go to OnPress, and
 * CellAt maps a point to a grid cell.
 */
#include "app/window/big_diagram_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "chords/big_diagram.h"
#include "chords/picture_text.h"

namespace kelwise {

namespace {

// Only these three settings decide the geometry, so the kept picture can be reused when they
// match.
bool SameOrientation(const DiagramSettings& a, const DiagramSettings& b) {
    return a.vertical == b.vertical && a.leftHanded == b.leftHanded &&
           a.headstockRight == b.headstockRight;
}

}  // namespace

BigDiagramView::BigDiagramView(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

BigDiagramGeometry BigDiagramView::Geometry() const {
    return BigDiagramGeometry(settings_.vertical, settings_.leftHanded, settings_.headstockRight);
}

QSize BigDiagramView::sizeHint() const {
    return Geometry().Size();
}

void BigDiagramView::SetChord(const TDAXChord& chord, const DiagramSettings& settings) {
    TDAXChord next = chord;
    next.Owner = nullptr;
    const int scale = PictureScale(devicePixelRatio());
    const bool sameOrientation =
        !picture_.isNull() && SameOrientation(settings, settings_) && ScaleOf(picture_) == scale;
    settings_ = settings;
    const BigDiagramGeometry geometry = Geometry();
    const BigDiagramPainter painter(geometry, scale);
    if (sameOrientation) {
        QPainter p(&picture_);
        painter.PaintChanges(p, chord_, next);
    } else {
        picture_ = NewPicture(geometry.Size().width(), geometry.Size().height(),
                              QImage::Format_RGB32, scale);
        QPainter p(&picture_);
        painter.PaintChord(p, next, false, true);
    }
    chord_ = std::move(next);
    // The size is set after drawing because a change of orientation changes the geometry's size.
    setFixedSize(sizeHint());
    update();
}

std::optional<DiagramCell> BigDiagramView::CellAt(QPoint position) const {
    return Geometry().CellAt(position);
}

void BigDiagramView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Before the first SetChord there is no kept picture, so the chord is drawn straight onto a
    // white background.
    if (picture_.isNull()) {
        painter.fillRect(rect(), Qt::white);
        BigDiagramPainter(Geometry(), PictureScale(devicePixelRatio()))
            .PaintChord(painter, chord_, false, true);
        return;
    }
    painter.drawImage(0, 0, picture_);
}

void BigDiagramView::mousePressEvent(QMouseEvent* event) {
    if (OnPress) {
        OnPress(event->position().toPoint(), event->button(), event->modifiers());
    }
}

}  // namespace kelwise
