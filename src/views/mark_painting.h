#pragma once
// Drawing of single fretboard marks onto the screen picture: enumerated marks (TNoteMark),
// packed marks and the inverted hover ring. Each function returns the area it covered.
// Coordinates and areas are logical; a screen picture that carries a device pixel ratio is drawn
// at its full density.

#include <cstdint>
#include <functional>

#include <QFont>
#include <QImage>
#include <QPoint>

#include "views/guitar.h"

class QPainter;

namespace kelwise {

struct MarkTarget {
    QImage* screen = nullptr;
    // The board under the marks; translucent fills blend with it.
    const QImage* board = nullptr;
    // Paint only inside this area when set.
    const Rect* clip = nullptr;
    // Where the screen picture's top left corner lies on the board: a picture of one mark's
    // area is drawn in board coordinates all the same.
    QPoint origin;
};

// The label font: Liberation Sans (metric-compatible with Arial, shipped with the program's
// packages) at a pixel size, so labels look alike on every screen.
QFont LabelFont(int pixelSize, bool bold, bool italic);

using PaintDotHook = std::function<void(QPainter&, int mark, int x, int y, Rect& used)>;

// `stringTop` is the first pixel row of the position's string; `yShift` moves the mark down.
Rect PaintNoteMark(const MarkTarget& target, const TVGuitar& guitar, const GuitarPosition& p,
                   int mark, int stringTop, int yShift, const PaintDotHook& hook);

Rect PaintPackedMark(const MarkTarget& target, const TVGuitar& guitar, const GuitarPosition& p,
                     std::uint32_t word, int yShift);

// Inverts the pixels of a ring of radius 10 around (cx, cy).
Rect PaintInvertedRing(const MarkTarget& target, int cx, int cy);

}  // namespace kelwise
