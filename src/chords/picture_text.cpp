/*
 * Sets label fonts, draws and measures text, and maps picture pixels to the device pixels of a
 * scaled QImage. The scale is kept only as the image's device pixel ratio: NewPicture stores it,
 * and ScaleOf reads it back rounded and clamped to 1..kMaxPictureScale. PictureSize and FillBox
 * divide or multiply by it.
 */
#include "chords/picture_text.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>

namespace kelwise {

QFont PictureFont(int points, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    // Points at 96 dots per inch, rounded to the nearest pixel: 9 points gives 900 / 72 = 12, and
    // 8 points gives 804 / 72 = 11. Zero or negative sizes become 1.
    font.setPixelSize(std::max(1, (points * 96 + 36) / 72));
    font.setBold(bold);
    font.setStyleStrategy(
        static_cast<QFont::StyleStrategy>(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    return font;
}

void DrawTextAt(QPainter& painter, int left, int top, const QString& text, const QColor& colour,
                const QColor* background) {
    const QFontMetrics metrics(painter.font());
    if (background != nullptr) {
        painter.fillRect(left, top, metrics.horizontalAdvance(text), metrics.height(), *background);
    }
    painter.setPen(colour);
    // drawText takes the baseline, so adding the ascent puts the top of the line box at `top`.
    painter.drawText(left, top + metrics.ascent(), text);
}

int TextWidth(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text);
}

int TextHeight(const QFont& font) {
    return QFontMetrics(font).height();
}

int PictureScale(double devicePixelRatio) {
    if (!(devicePixelRatio > 1)) {
        return 1;  // also for a ratio that is not a number
    }
    // Subtracting 1e-6 keeps a ratio a hair above a whole number, such as 2.0000001, at 2, while
    // 1.5 rounds up to 2.
    return static_cast<int>(std::min<double>(std::ceil(devicePixelRatio - 1e-6), kMaxPictureScale));
}

QImage NewPicture(int width, int height, QImage::Format format, int scale) {
    QImage picture(width * scale, height * scale, format);
    picture.setDevicePixelRatio(scale);
    return picture;
}

int ScaleOf(const QImage& image) {
    return std::clamp(static_cast<int>(std::lround(image.devicePixelRatio())), 1, kMaxPictureScale);
}

QSize PictureSize(const QImage& image) {
    const int scale = ScaleOf(image);
    return {image.width() / scale, image.height() / scale};
}

void PutPixel(QImage& image, int x, int y, QRgb colour) {
    FillBox(image, x, y, x, y, colour);
}

void FillBox(QImage& image, int left, int top, int right, int bottom, QRgb colour) {
    const int scale = ScaleOf(image);
    // Picture columns left..right become device columns left*scale..(right+1)*scale-1; at scale 2,
    // x = 3 covers 6 and 7. A box wholly outside the image leaves the loops empty.
    left = std::max(left * scale, 0);
    top = std::max(top * scale, 0);
    right = std::min((right + 1) * scale - 1, image.width() - 1);
    bottom = std::min((bottom + 1) * scale - 1, image.height() - 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            image.setPixel(x, y, colour);
        }
    }
}

QString ToQString(std::string_view text) {
    // The length is passed, so the view need not end in a NUL.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace kelwise
