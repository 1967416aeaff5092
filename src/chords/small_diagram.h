#pragma once
// The small chord diagram: a five-fret grid with the shape's dots, the label under it and the
// position number beside it, drawn for a "CHORD?" picture name such as
// "CHORD?C6=022100;Name=maj;Root=4;Fret=8;". The names are built by diagram_names.h.
//
// Diagrams are drawn on four grids made once (vertical or horizontal, headstock left or right);
// every request starts from a fresh copy. Pictures use 16 bits per pixel. UI thread only; needs
// the application object for its fonts.

#include <array>
#include <string>
#include <string_view>

#include <QImage>

#include "chords/diagram_settings.h"

namespace kelwise {

class SmallDiagrams {
  public:
    // Picture sizes: with a label and without one.
    static constexpr int kVerticalWidth = 57, kVerticalHeight = 79, kVerticalBareHeight = 54;
    static constexpr int kHorizontalWidth = 55, kHorizontalHeight = 72, kHorizontalBareHeight = 57;

    SmallDiagrams();

    // The picture for a "CHORD?" name; orientation keys the name leaves out follow `user`.
    // At a `scale` above 1 (see picture_text.h) the text and the round dots get the finer
    // pixels; the layout stays the same.
    QImage Draw(std::string_view name, const DiagramSettings& user, int scale = 1) const;

    const QImage& Grid(bool vertical, bool headstockRight) const;

  private:
    std::array<QImage, 4> grids_;
};

}  // namespace kelwise
