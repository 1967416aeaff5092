/*
 * Decodes picture bytes with Qt's image reader, applying the scale, grey, pixel-format and quality
 * options only to JPEG data; other formats come back as Qt reads them. TJpgImage holds one picture
 * decoded with default options and paints it at its own size or stretched to the widget.
 * SetPicture keeps the old picture when the bytes do not decode, and it calls OnChange only after
 * a successful change.
 */
#include "widgets/jpg_image.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace kelwise {

bool IsJpeg(std::string_view bytes) {
    // JPEG data starts with the FF D8 start-of-image marker, followed by the FF of the next
    // marker; anything shorter than three bytes is never JPEG.
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 &&
           static_cast<unsigned char>(bytes[2]) == 0xFF;
}

QImage DecodePicture(std::string_view bytes, const JpegOptions& options) {
    // fromRawData does not copy the bytes; this works because `bytes` outlives the reader, which
    // is used only inside this function.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const bool jpeg = IsJpeg(bytes);
    if (jpeg) {
        reader.setFormat("jpeg");
        // The enum's order gives the divisor: full size 1, half 2, quarter 4, eighth 8.
        const int divisor = 1 << static_cast<int>(options.Scale);
        if (divisor > 1) {
            const QSize full = reader.size();
            if (full.isValid()) {
                // Rounds up and keeps at least one pixel: a 1001x750 picture at an eighth becomes
                // (1001+7)/8=126 by (750+7)/8=94.
                reader.setScaledSize(QSize(std::max(1, (full.width() + divisor - 1) / divisor),
                                           std::max(1, (full.height() + divisor - 1) / divisor)));
            }
        }
        // The decoder's fast path (integer transform, plain upsampling) below quality 50.
        reader.setQuality(options.Performance == JpegPerformance::jpBestSpeed ? 0 : 100);
    }
    QImage image = reader.read();
    // Failed reads and non-JPEG pictures are returned without any conversion.
    if (image.isNull() || !jpeg) {
        return image;
    }
    // Grey is applied first, so a grey picture that asks for 8-bit pixels becomes indexed from
    // grey values.
    if (options.GrayScale) {
        image = image.convertToFormat(QImage::Format_Grayscale8);
    }
    if (options.PixelFormat == JpegPixelFormat::jf8Bit) {
        image = image.convertToFormat(QImage::Format_Indexed8);
    } else if (!options.GrayScale) {
        image = image.convertToFormat(QImage::Format_RGB888);
    }
    return image;
}

TJpgImage::TJpgImage(QWidget* parent) : QWidget(parent) {}

bool TJpgImage::SetPicture(std::string_view bytes) {
    // The default options mean full size, 24-bit pixels and best quality.
    QImage decoded = DecodePicture(bytes, JpegOptions{});
    if (decoded.isNull()) {
        return false;
    }
    picture_ = std::move(decoded);
    // sizeHint follows the picture's size, so the layout must be told that the geometry changed.
    updateGeometry();
    update();
    if (OnChange) {
        OnChange(*this);
    }
    return true;
}

void TJpgImage::SetStretch(bool stretch) {
    stretch_ = stretch;
    update();
}

QSize TJpgImage::sizeHint() const {
    // An empty control asks for 105x105 pixels.
    return picture_.isNull() ? QSize(105, 105) : picture_.size();
}

void TJpgImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    if (stretch_) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), picture_);
    } else {
        painter.drawImage(0, 0, picture_);
    }
}

}  // namespace kelwise
