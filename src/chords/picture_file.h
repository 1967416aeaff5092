#pragma once
// Drawn pictures leave the chord library as image file bytes: the viewers and the command line
// take a BMP file, and PNG where a file is asked for by that name.

#include <string>

#include <QImage>

namespace kelwise {

// A BMP file (bottom-up rows, no palette). Pictures in QImage::Format_RGB16 are written with
// 16 bits per pixel (5-6-5 bit fields), every other picture with 24 bits per pixel.
std::string BmpFileBytes(const QImage& picture);

// A PNG file of the picture.
std::string PngFileBytes(const QImage& picture);

}  // namespace kelwise
