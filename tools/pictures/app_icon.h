#pragma once
// The program's icon: a chord diagram (nut, frets, strings and three fingers) on a rounded
// square. One description serves the scalable SVG and the pixel pictures, so both show the same.

#include <QImage>
#include <string>

// The icon at `size` x `size` pixels. Below 32 pixels fewer strings and frets are drawn, on
// whole pixels, so that the small pictures stay a diagram instead of a grey square.
QImage DrawAppIcon(int size);
// The icon as an SVG document.
std::string AppIconSvg();
