#pragma once
// Writes pictures as Windows bitmap files: 24 bits per pixel when every pixel is opaque,
// otherwise 32 bits with an alpha mask (BITMAPV4HEADER), which the viewers read with their
// transparency. A 1-bit picture (QImage::Format_Mono) is written with 1 bit per pixel.

#include <QImage>
#include <string>

std::string BmpFile(const QImage& image);
