#pragma once
// Draws a TORBStaff: the background, the five lines and the clef, every note with its ledger
// lines, head and sign, then the texts in the given font. QtGui only.

#include <QFont>
#include <QImage>

#include "views/staff.h"
#include "views/staff_symbols.h"

class QPainter;

namespace kelwise {

void PaintStaff(QPainter& painter, const TORBStaff& staff, const StaffSymbols& symbols,
                const QFont& font);

// The staff as a picture of its size, drawn at `scale` device pixels a pixel (the picture
// carries that ratio, so it shows at the staff's size).
QImage StaffPicture(const TORBStaff& staff, const StaffSymbols& symbols, const QFont& font,
                    int scale = 1);

}  // namespace kelwise
