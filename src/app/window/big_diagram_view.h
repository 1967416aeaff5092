#pragma once
// pbChordX: the archive chord's big diagram, drawn in the profile's orientation. The picture is
// kept between changes; a chord changed in the editor repaints only the cells that changed.

#include <functional>
#include <optional>

#include <QImage>
#include <QWidget>

#include "chords/big_diagram.h"
#include "chords/chord_record.h"
#include "chords/diagram_settings.h"

namespace kelwise {

class BigDiagramView final : public QWidget {
  public:
    explicit BigDiagramView(QWidget* parent = nullptr);

    void SetChord(const TDAXChord& chord, const DiagramSettings& settings);

    // The cell under a point of the widget; none outside the grid.
    std::optional<DiagramCell> CellAt(QPoint position) const;

    // A mouse press on the diagram, with its position, button and the modifier keys held.
    std::function<void(QPoint position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)>
        OnPress;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    BigDiagramGeometry Geometry() const;

    TDAXChord chord_;
    DiagramSettings settings_;
    QImage picture_;
};

}  // namespace kelwise
