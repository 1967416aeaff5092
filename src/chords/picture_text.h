#pragma once
// Text and pixels in the chord pictures. Labels are set in Liberation Sans, which has the
// metrics of the Arial the pictures were laid out for; sizes are given in points at 96 dots per
// inch, so a 9-point label is 12 pixels high. Antialiased greyscale text without hinting looks
// the same on every machine that has the font.

#include <string_view>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include "base/qt_colour.h"

namespace kelwise {

QFont PictureFont(int points, bool bold);

// Draws `text` with the top of its line box at `top` and its left edge at `left`; with
// `background` the line box is filled with it first.
void DrawTextAt(QPainter& painter, int left, int top, const QString& text, const QColor& colour,
                const QColor* background = nullptr);

int TextWidth(const QFont& font, const QString& text);
int TextHeight(const QFont& font);

// Pictures for high-density screens are drawn at a whole number of device pixels per picture
// pixel (the screen's ratio rounded up, at most kMaxPictureScale), so that their lines stay on
// whole device pixels. The picture carries the scale as its device pixel ratio: QPainter draws
// on it in picture pixels, and it shows at its picture size. Coordinates below are in picture
// pixels.
inline constexpr int kMaxPictureScale = 4;
int PictureScale(double devicePixelRatio);
// A `width` x `height` picture at `scale`.
QImage NewPicture(int width, int height, QImage::Format format, int scale = 1);
// The scale a picture was made at.
int ScaleOf(const QImage& image);
// The picture's size in picture pixels.
QSize PictureSize(const QImage& image);

// One picture pixel; pixels outside the picture are skipped.
void PutPixel(QImage& image, int x, int y, QRgb colour);

// Fills the rectangle from (left, top) to (right, bottom), both inclusive, clipped to the
// picture.
void FillBox(QImage& image, int left, int top, int right, int bottom, QRgb colour);

// UTF-8 bytes at the Qt boundary.
QString ToQString(std::string_view text);

}  // namespace kelwise
