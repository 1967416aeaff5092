#pragma once
// pbChordX: the archive chord's big diagram, drawn in the profile's orientation.

#include <functional>

#include <QWidget>

#include "chords/chord_record.h"
#include "chords/diagram_settings.h"

namespace kelwise {

class BigDiagramView final : public QWidget {
  public:
    explicit BigDiagramView(QWidget* parent = nullptr);

    void SetChord(const TDAXChord& chord, const DiagramSettings& settings);

    // A mouse press on the diagram, with its position and button.
    std::function<void(QPoint position, Qt::MouseButton button)> OnPress;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    TDAXChord chord_;
    DiagramSettings settings_;
};

}  // namespace kelwise
