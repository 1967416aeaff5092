#include "chords/picture_file.h"

#include <cstdint>

#include <QBuffer>

namespace kelwise {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBitFields = 3;
// 96 dots per inch.
constexpr std::uint32_t kPixelsPerMetre = 3780;

void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::string BmpFileBytes(const QImage& picture) {
    const bool sixteen = picture.format() == QImage::Format_RGB16;
    const QImage image = sixteen ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const auto width = static_cast<std::uint32_t>(image.width());
    const auto height = static_cast<std::uint32_t>(image.height());
    const std::uint32_t bytesPerPixel = sixteen ? 2 : 3;
    const std::uint32_t rowBytes = (width * bytesPerPixel + 3) / 4 * 4;
    const std::uint32_t masksSize = sixteen ? 12 : 0;
    const std::uint32_t dataOffset = kFileHeaderSize + kInfoHeaderSize + masksSize;
    const std::uint32_t dataSize = rowBytes * height;

    std::string out;
    out.reserve(dataOffset + dataSize);
    out += "BM";
    Put32(out, dataOffset + dataSize);
    Put32(out, 0);
    Put32(out, dataOffset);

    Put32(out, kInfoHeaderSize);
    Put32(out, width);
    Put32(out, height);  // positive: the last row comes first
    Put16(out, 1);
    Put16(out, bytesPerPixel * 8);
    Put32(out, sixteen ? kBitFields : 0);
    Put32(out, dataSize);
    Put32(out, kPixelsPerMetre);
    Put32(out, kPixelsPerMetre);
    Put32(out, 0);
    Put32(out, 0);
    if (sixteen) {
        Put32(out, 0xF800);
        Put32(out, 0x07E0);
        Put32(out, 0x001F);
    }

    for (int y = image.height() - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        if (sixteen) {
            const auto* line = reinterpret_cast<const std::uint16_t*>(image.constScanLine(y));
            for (std::uint32_t x = 0; x < width; ++x) {
                Put16(out, line[x]);
            }
        } else {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (std::uint32_t x = 0; x < width; ++x) {
                out += static_cast<char>(qBlue(line[x]));
                out += static_cast<char>(qGreen(line[x]));
                out += static_cast<char>(qRed(line[x]));
            }
        }
        out.append(rowStart + rowBytes - out.size(), '\0');
    }
    return out;
}

std::string PngFileBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace kelwise
