#pragma once
// Draws a TVKeyboard: the white keys with the hovered one highlighted and their names, the
// black keys over them with theirs, and the marks. A partial repaint paints the same picture
// clipped, so a white key painted again never covers a black key. QtGui only.

#include <QFont>
#include <QImage>

#include "views/keyboard.h"

class QPainter;

namespace kelwise {

// `font` gives the family of the note names; their size follows the keys' width.
void PaintKeyboard(QPainter& painter, const TVKeyboard& keyboard, const QFont& font);

// The pixel size of the note names: from 12 down while "G#" is wider than the keyboard's
// name width limit, at most down to 6.
int KeyNameFontSize(const TVKeyboard& keyboard, const QFont& font);

// The keyboard as a picture of its size, drawn at `scale` device pixels a pixel (the picture
// carries that ratio, so it shows at the keyboard's size).
QImage KeyboardPicture(const TVKeyboard& keyboard, const QFont& font, int scale = 1);

}  // namespace kelwise
