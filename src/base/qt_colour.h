#pragma once
// Where a colour meets Qt. Header only, for the drawing code: the base library itself stays free
// of Qt.

#include <QColor>

#include "base/colours.h"

namespace kelwise {

inline QColor ToQColor(Colour c) {
    return QColor(c.Red(), c.Green(), c.Blue());
}

inline QRgb ToQRgb(Colour c) {
    return qRgb(c.Red(), c.Green(), c.Blue());
}

// The colour without its alpha.
inline Colour FromQRgb(QRgb c) {
    return Colour(qRed(c), qGreen(c), qBlue(c));
}

inline Colour FromQColor(const QColor& c) {
    return Colour(c.red(), c.green(), c.blue());
}

}  // namespace kelwise
