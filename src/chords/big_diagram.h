#pragma once
// The big chord diagram, drawn for a "BIGCHORD?" picture name (the chord record after the "?")
// and, with the same painter, as the archive editor's picture of the chord being edited.
//
// The picture is built in four layers: the grid with the position number, the dots (a rounded
// square for a root note, a disc for any other), the tone captions beside the strings, and the
// finger numbers inside the dots. Every dot owns the 15 × 15 box around its cell and nothing
// else is drawn there but the string through it, so the editor can repaint single cells.

#include <optional>
#include <string_view>

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>

#include "chords/chord_record.h"
#include "chords/diagram_settings.h"

namespace kelwise {

struct DiagramCell {
    int string = 0;  // 1..6
    int column = 0;  // 0..4
    bool operator==(const DiagramCell&) const = default;
};

// Where strings, fret lines and cells lie in one orientation.
class BigDiagramGeometry {
  public:
    static constexpr int kLongSide = 165, kShortSide = 133;

    BigDiagramGeometry(bool vertical, bool leftHanded, bool headstockRight);

    bool Vertical() const { return vertical_; }
    bool LeftHanded() const { return leftHanded_; }
    bool HeadstockRight() const { return headstockRight_; }
    QSize Size() const;

    // Across the strings: where string s (1..6) lies.
    int StringAt(int string) const;
    // Along the strings: the centre of column c (0..4), and fret line i (0 the top line .. 5).
    int ColumnAt(int column) const;
    int FretLineAt(int line) const;
    QPoint CellCentre(int string, int column) const;
    // The cell under a point: within 7 pixels of a string line and of a column centre.
    std::optional<DiagramCell> CellAt(QPoint point) const;

  private:
    QPoint Point(int across, int along) const;

    bool vertical_;
    bool leftHanded_;
    bool headstockRight_;
};

// A shape at position 0 (an open-position chord, or a movable one played at fret 0) has its
// column 0 on the open strings: those get the open-string mark before the nut and no finger,
// and column c is drawn in the c-th fret space.
inline bool AtOpenPosition(const TDAXChord& chord) {
    return chord.Nut || chord.Fret == 0;
}

class BigDiagramPainter {
  public:
    // `scale`: the device pixels per pixel of what it paints on (see picture_text.h).
    explicit BigDiagramPainter(const BigDiagramGeometry& geometry, int scale = 1);

    const BigDiagramGeometry& Geometry() const { return geometry_; }

    // Layer 1: white background, grid, and the position number when asked for.
    void PaintGrid(QPainter& painter, const TDAXChord& chord, bool fretNumber) const;
    // Layer 2: the dots.
    void PaintMarks(QPainter& painter, const TDAXChord& chord) const;
    // Layer 3: the tone caption of every string (an unplayed string's place is cleared).
    void PaintCaptions(QPainter& painter, const TDAXChord& chord) const;
    // Layer 4: finger numbers in the dots.
    void PaintFingers(QPainter& painter, const TDAXChord& chord) const;

    // All four layers.
    void PaintChord(QPainter& painter, const TDAXChord& chord, bool fretNumber,
                    bool captions) const;

    // Brings a picture painted for `before` (without position number, with captions) up to
    // date for `after`, repainting only the cells whose dot or finger changed, and the captions.
    void PaintChanges(QPainter& painter, const TDAXChord& before, const TDAXChord& after) const;

    // One cell as `chord` has it: its dot and finger, or the bare string segment.
    void PaintCell(QPainter& painter, const TDAXChord& chord, DiagramCell cell) const;

  private:
    void PaintDot(QPainter& painter, const TDAXChord& chord, DiagramCell cell) const;
    void PaintFinger(QPainter& painter, const TDAXChord& chord, DiagramCell cell) const;
    void ClearCell(QPainter& painter, const TDAXChord& chord, DiagramCell cell) const;
    static bool IsOpenString(const TDAXChord& chord, DiagramCell cell);
    // Where a cell's dot goes: its cell, or for an open position see AtOpenPosition.
    QPoint DotCentre(const TDAXChord& chord, DiagramCell cell) const;
    void PaintFretNumber(QPainter& painter, const TDAXChord& chord) const;

    BigDiagramGeometry geometry_;
    QImage disc_;
    QImage rootSquare_;
};

// The picture for a "BIGCHORD?" name; orientation keys the name leaves out follow `user`.
QImage DrawBigDiagram(std::string_view name, const DiagramSettings& user, int scale = 1);

}  // namespace kelwise
