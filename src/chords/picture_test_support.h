#pragma once
// Helpers shared by the picture tests: one application object for the fonts, and readings of
// pixels.

#include <QGuiApplication>
#include <QImage>
#include <QRect>

namespace kelwise {

inline QGuiApplication& PictureTestApplication() {
    static int argc = 1;
    static char name[] = "kelwise_chords_pictures_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own globals may be gone by the time static objects are.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

// A colour as a 16-bit picture stores it.
inline QRgb In16Bits(QRgb colour) {
    QImage pixel(1, 1, QImage::Format_RGB16);
    pixel.setPixel(0, 0, colour);
    return pixel.pixel(0, 0);
}

inline bool IsWhite(const QImage& image, int x, int y) {
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

// The smallest rectangle holding every pixel of `area` that is not white; empty when all are.
inline QRect InkBox(const QImage& image, QRect area) {
    area = area.intersected(image.rect());
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!IsWhite(image, x, y)) {
                box = box.united(QRect(x, y, 1, 1));
            }
        }
    }
    return box;
}

// The smallest rectangle holding every pixel in which two pictures of one size differ.
inline QRect DifferenceBox(const QImage& a, const QImage& b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                box = box.united(QRect(x, y, 1, 1));
            }
        }
    }
    return box;
}

// `picture` scaled up `scale` times, each pixel becoming a block.
inline QImage Blocks(const QImage& picture, int scale) {
    QImage blocks =
        picture.convertToFormat(QImage::Format_RGB32)
            .scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    blocks.setDevicePixelRatio(scale);
    return blocks;
}

// How many 2 x 2 blocks of device pixels are not of one colour: detail finer than a pixel of
// the page.
inline int FineDetail(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int fine = 0;
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb c = image.pixel(x, y);
            if (image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c ||
                image.pixel(x + 1, y + 1) != c) {
                ++fine;
            }
        }
    }
    return fine;
}

}  // namespace kelwise
