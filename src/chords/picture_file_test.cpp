#include "chords/picture_file.h"

#include <gtest/gtest.h>

#include "chords/picture_test_support.h"

namespace kelwise {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) {
        s += static_cast<char>(v);
    }
    return s;
}

TEST(BmpFile, SixteenBitPicturesKeepTheirPixelsInFiveSixFiveBitFields) {
    QImage picture(3, 2, QImage::Format_RGB16);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 255, 0));
    picture.setPixel(2, 0, qRgb(0, 0, 255));
    picture.setPixel(0, 1, qRgb(255, 255, 255));
    picture.setPixel(1, 1, qRgb(0, 0, 0));
    picture.setPixel(2, 1, qRgb(255, 255, 255));

    // clang-format off
    const std::string expected = Bytes({
        'B', 'M', 82, 0, 0, 0, 0, 0, 0, 0, 66, 0, 0, 0,  // type, file size, reserved, data offset
        40, 0, 0, 0,                                     // info header size
        3, 0, 0, 0, 2, 0, 0, 0,                          // width, height (bottom-up)
        1, 0, 16, 0,                                     // planes, bits per pixel
        3, 0, 0, 0, 16, 0, 0, 0,                         // bit fields, data size
        0xC4, 0x0E, 0, 0, 0xC4, 0x0E, 0, 0,              // 96 dots per inch
        0, 0, 0, 0, 0, 0, 0, 0,                          // no palette
        0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0x00, 0, 0,  // red, green and blue masks
        0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0, 0,        // the last row first, padded to 4 bytes
        0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0});
    // clang-format on
    const std::string file = BmpFileBytes(picture);
    EXPECT_EQ(file, expected);

    // A reader gets the pixels back (Qt's own fills the low bits of each channel with zeros).
    PictureTestApplication();
    const QImage read = QImage::fromData(reinterpret_cast<const uchar*>(file.data()),
                                         static_cast<int>(file.size()), "BMP");
    ASSERT_EQ(read.size(), picture.size());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const QRgb a = read.pixel(x, y);
            const QRgb b = picture.pixel(x, y);
            EXPECT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b)),
                      21)
                << x << "," << y;
        }
    }
}

TEST(BmpFile, OtherPicturesAreWrittenWithTwentyFourBitsPerPixel) {
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgb(1, 2, 3));
    picture.setPixel(1, 0, qRgb(4, 5, 6));
    // clang-format off
    EXPECT_EQ(BmpFileBytes(picture), Bytes({
        'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
        40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,
        0, 0, 0, 0, 8, 0, 0, 0,                          // no compression, data size
        0xC4, 0x0E, 0, 0, 0xC4, 0x0E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        3, 2, 1, 6, 5, 4, 0, 0}));                       // blue, green, red; padded
    // clang-format on
}

// The built-in pictures keep 72 dots per inch, their single bit and their translucency; the
// expected bytes are those the picture tool wrote before it shared this writer.
TEST(BmpFile, BuiltInPicturesKeepOneBitAndTranslucency) {
    QImage mono(10, 2, QImage::Format_Mono);
    mono.setColor(0, qRgb(0, 0, 0));
    mono.setColor(1, qRgb(255, 255, 255));
    mono.fill(0);
    mono.setPixel(0, 0, 1);
    mono.setPixel(9, 0, 1);
    mono.setPixel(3, 1, 1);
    QImage translucent(2, 1, QImage::Format_ARGB32);
    translucent.setPixel(0, 0, qRgba(1, 2, 3, 255));
    translucent.setPixel(1, 0, qRgba(4, 5, 6, 128));
    QImage opaque(2, 1, QImage::Format_ARGB32_Premultiplied);
    opaque.setPixel(0, 0, qRgb(1, 2, 3));
    opaque.setPixel(1, 0, qRgb(4, 5, 6));

    // clang-format off
    const std::string monoFile = Bytes({
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,
        40, 0, 0, 0, 10, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0,
        0, 0, 0, 0, 8, 0, 0, 0,
        0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,              // 72 dots per inch
        2, 0, 0, 0, 2, 0, 0, 0,                          // two palette colours
        0, 0, 0, 0, 255, 255, 255, 0,                    // black, white
        0x10, 0, 0, 0, 0x80, 0x40, 0, 0});               // the last row first, one bit a pixel
    std::string translucentFile = Bytes({
        'B', 'M', 130, 0, 0, 0, 0, 0, 0, 0, 122, 0, 0, 0,
        108, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 32, 0,  // version 4 header, 32 bits
        3, 0, 0, 0, 8, 0, 0, 0,                          // bit fields
        0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255,  // red, green, blue, alpha
        'B', 'G', 'R', 's'});                            // sRGB
    translucentFile.append(48, '\0');
    translucentFile += Bytes({3, 2, 1, 255, 6, 5, 4, 128});
    const std::string opaqueFile = Bytes({
        'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
        40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,
        0, 0, 0, 0, 8, 0, 0, 0,
        0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        3, 2, 1, 6, 5, 4, 0, 0});
    // clang-format on
    EXPECT_EQ(BmpFileBytes(mono, kBuiltInPictureBmp), monoFile);
    EXPECT_EQ(BmpFileBytes(translucent, kBuiltInPictureBmp), translucentFile);
    EXPECT_EQ(BmpFileBytes(opaque, kBuiltInPictureBmp), opaqueFile);

    // The program's own pictures lose both to 24 bits.
    const std::string screen = BmpFileBytes(translucent);
    EXPECT_EQ(screen.substr(28, 2), Bytes({24, 0}));
    EXPECT_EQ(screen.size(), 62u);
    EXPECT_EQ(BmpFileBytes(mono).substr(28, 2), Bytes({24, 0}));
}

TEST(PngFile, ReadsBackAsThePicture) {
    PictureTestApplication();
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    picture.setPixel(3, 2, qRgb(0, 0, 0));
    const std::string file = PngFileBytes(picture);
    ASSERT_EQ(file.substr(1, 3), "PNG");
    const QImage read = QImage::fromData(reinterpret_cast<const uchar*>(file.data()),
                                         static_cast<int>(file.size()));
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), picture);
}

}  // namespace
}  // namespace kelwise
