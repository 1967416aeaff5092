/*
 * Serialises a QImage into the bytes of a Windows bitmap file held in a std::string. BmpFile sends
 * Format_Mono images to MonoBmpFile. Everything else is converted to ARGB32 and written at 24 or
 * 32 bits per pixel, depending on whether Opaque finds any pixel with alpha below 255. Both
 * writers emit the file header and the info header little-endian through Put16 and Put32, then the
 * rows from the bottom up, each padded with zeros to a multiple of four bytes.
 */
#include "bmp_file.h"

#include <cstdint>

namespace {

// Writes the low 16 bits low byte first, the byte order of every BMP header field.
void Put16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// Stops at the first pixel whose alpha is not 255; an empty image counts as opaque.
bool Opaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 255) {
                return false;
            }
        }
    }
    return true;
}

// A 1-bit bitmap with a two-colour table: black first, then white.
std::string MonoBmpFile(const QImage& source) {
    const int width = source.width();
    const int height = source.height();
    // Bits per row rounded up to whole 32-bit words: width 35 gives (35 + 31) / 32 = 2 words, so 8
    // bytes.
    const int rowSize = (width + 31) / 32 * 4;
    const std::uint32_t headerSize = 40;
    // Pixel data follows the 14-byte file header, the info header and two four-byte colour table
    // entries: 14 + 40 + 8 = 62.
    const std::uint32_t dataOffset = 14 + headerSize + 2 * 4;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(rowSize * height);

    std::string out = "BM";
    Put32(out, dataOffset + dataSize);
    Put32(out, 0);
    Put32(out, dataOffset);
    Put32(out, headerSize);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));  // bottom-up rows
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, 0);  // BI_RGB
    Put32(out, dataSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 2);
    Put32(out, 2);
    Put32(out, 0x00000000);
    Put32(out, 0x00FFFFFF);
    // Rows go last to first because a positive height marks a bottom-up bitmap.
    for (int y = height - 1; y >= 0; --y) {
        std::string row(static_cast<std::size_t>(rowSize), '\0');
        for (int x = 0; x < width; ++x) {
            // Light pixels set their bit and so pick table entry 1, white; the leftmost pixel of
            // each byte is its most significant bit.
            if (qGray(source.pixel(x, y)) >= 128) {
                row[static_cast<std::size_t>(x / 8)] =
                    static_cast<char>(row[static_cast<std::size_t>(x / 8)] | (0x80 >> (x % 8)));
            }
        }
        out += row;
    }
    return out;
}

}  // namespace

std::string BmpFile(const QImage& source) {
    if (source.format() == QImage::Format_Mono) {
        return MonoBmpFile(source);
    }
    // ARGB32 is not premultiplied, so the channels written below are the straight colour values.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const bool alpha = !Opaque(image);
    const int width = image.width();
    const int height = image.height();
    const int bytesPerPixel = alpha ? 4 : 3;
    // Width 18 at 3 bytes gives 54, padded to 56; 32-bit rows never need padding.
    const int rowSize = (width * bytesPerPixel + 3) / 4 * 4;
    const std::uint32_t headerSize = alpha ? 108 : 40;
    const std::uint32_t dataOffset = 14 + headerSize;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(rowSize * height);

    std::string out = "BM";
    Put32(out, dataOffset + dataSize);
    Put32(out, 0);
    Put32(out, dataOffset);
    Put32(out, headerSize);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));  // bottom-up rows
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(bytesPerPixel * 8));
    Put32(out, alpha ? 3 : 0);  // BI_BITFIELDS : BI_RGB
    Put32(out, dataSize);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    if (alpha) {
        Put32(out, 0x00FF0000);
        Put32(out, 0x0000FF00);
        Put32(out, 0x000000FF);
        Put32(out, 0xFF000000);
        Put32(out, 0x73524742);  // "sRGB"
        for (int i = 0; i < 12; ++i) {
            Put32(out, 0);  // end points and gamma, unused with sRGB
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            out.push_back(static_cast<char>(qBlue(pixel)));
            out.push_back(static_cast<char>(qGreen(pixel)));
            out.push_back(static_cast<char>(qRed(pixel)));
            if (alpha) {
                out.push_back(static_cast<char>(qAlpha(pixel)));
            }
        }
        // Appends zeros from the end of the row's pixel bytes up to rowStart + rowSize.
        out.append(rowStart + static_cast<std::size_t>(rowSize) - out.size(), '\0');
    }
    return out;
}
