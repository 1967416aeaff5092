#pragma once
// Drawn pictures leave as image file bytes: the viewers and the command line take a BMP file, and
// PNG where a file is asked for by that name. The build's picture tool writes the built-in
// pictures with the same writer.

#include <cstdint>
#include <string>

#include <QImage>

namespace kelwise {

struct BmpStyle {
    std::uint32_t pixelsPerMetre = 3780;  // 96 dots per inch
    // 1-bit pictures (QImage::Format_Mono) keep 1 bit per pixel with a black and white palette,
    // and pictures with a translucent pixel get 32 bits with an alpha mask (a version 4 header,
    // which viewers read with their transparency). Otherwise both lose it to 24 bits.
    bool keepOneBitAndAlpha = false;
};

// How the program writes its pictures.
inline constexpr BmpStyle kScreenBmp{};
// How the built-in pictures are kept: 72 dots per inch, 1-bit and translucent pictures as such.
inline constexpr BmpStyle kBuiltInPictureBmp{2835, true};

// A BMP file (bottom-up rows). Pictures in QImage::Format_RGB16 are written with 16 bits per
// pixel (5-6-5 bit fields); every other picture with 24 bits per pixel unless the style keeps
// its 1 bit or its alpha.
std::string BmpFileBytes(const QImage& picture, const BmpStyle& style = kScreenBmp);

// A PNG file of the picture.
std::string PngFileBytes(const QImage& picture);

}  // namespace kelwise
