/*
 * Turns a QImage into BMP or PNG file bytes. For BMP, one of four layouts is chosen from the
 * picture's format and the style, and the picture is converted to match. Then come the 14-byte
 * file header and a 40-byte info header, or a 108-byte version 4 header, with any masks or
 * palette. The rows follow from the bottom up, each padded to a multiple of 4 bytes. The layout
 * and converted image from ChooseLayout drive both the headers and every row, so they must agree.
 * PNG goes through Qt's PNG writer into a memory buffer.
 */
#include "chords/picture_file.h"

#include <vector>

#include <QBuffer>

#include "storage/byte_stream.h"

namespace kelwise {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kV4HeaderSize = 108;
// BMP compression field values: plain pixels, or pixels read through the colour masks written
// after the header.
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kSrgb = 0x73524742;  // "sRGB"

// Each layout fixes the bits per pixel, the header variant and the way WriteRow reads pixels.
enum class Layout { OneBit, Sixteen, TwentyFour, ThirtyTwoWithAlpha };

std::uint32_t BitsPerPixel(Layout layout) {
    switch (layout) {
        case Layout::OneBit:
            return 1;
        case Layout::Sixteen:
            return 16;
        case Layout::TwentyFour:
            return 24;
        case Layout::ThirtyTwoWithAlpha:
            return 32;
    }
    // Reached only for a value outside the enum.
    return 24;
}

// Stops at the first pixel whose alpha is below 255. An empty picture counts as opaque.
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

// The layout of the file and the picture converted to the format its rows are read from.
Layout ChooseLayout(const QImage& picture, const BmpStyle& style, QImage& image) {
    // Checked before the style, so 16-bit pictures keep 16 bits under either style.
    if (picture.format() == QImage::Format_RGB16) {
        image = picture;
        return Layout::Sixteen;
    }
    if (style.keepOneBitAndAlpha) {
        if (picture.format() == QImage::Format_Mono) {
            image = picture;
            return Layout::OneBit;
        }
        // Converting to unpremultiplied ARGB32 lets rows be read as QRgb with true alpha. A
        // premultiplied picture with no translucent pixel therefore still gets 24 bits.
        image = picture.convertToFormat(QImage::Format_ARGB32);
        return Opaque(image) ? Layout::TwentyFour : Layout::ThirtyTwoWithAlpha;
    }
    // RGB32 drops alpha, and every non-16-bit picture is then written with 24 bits.
    image = picture.convertToFormat(QImage::Format_RGB32);
    return Layout::TwentyFour;
}

// The masks after the info header (16 bits) or the version 4 header's fields after it.
std::vector<std::uint32_t> HeaderTail(Layout layout) {
    switch (layout) {
        case Layout::OneBit:
            return {0x00000000, 0x00FFFFFF};  // the palette: black, then white
        case Layout::Sixteen:
            return {0xF800, 0x07E0, 0x001F};
        case Layout::ThirtyTwoWithAlpha: {
            std::vector<std::uint32_t> fields = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000,
                                                 kSrgb};
            fields.resize(fields.size() + 12, 0);  // end points and gamma, unused with sRGB
            return fields;
        }
        case Layout::TwentyFour:
            break;
    }
    return {};
}

void WriteHeaders(ByteWriter& out, Layout layout, const QImage& image, std::uint32_t rowBytes,
                  std::uint32_t pixelsPerMetre) {
    const std::vector<std::uint32_t> tail = HeaderTail(layout);
    const bool v4 = layout == Layout::ThirtyTwoWithAlpha;
    const std::uint32_t headerSize = v4 ? kV4HeaderSize : kInfoHeaderSize;
    // In a version 4 header the masks and colour space fields lie inside its 108 bytes. Otherwise
    // they follow the header, for example 3 masks × 4 = 12 bytes, giving a data offset of 14 + 40
    // + 12 = 66 for 16 bits.
    const auto tailBytes = static_cast<std::uint32_t>(v4 ? 0 : tail.size() * 4);
    const std::uint32_t dataOffset = kFileHeaderSize + headerSize + tailBytes;
    const std::uint32_t dataSize = rowBytes * static_cast<std::uint32_t>(image.height());
    // Written as both the colours-used and important-colours counts. It is 0 for every layout
    // without a palette.
    const std::uint32_t paletteSize = layout == Layout::OneBit ? 2 : 0;
    const bool bitFields = layout == Layout::Sixteen || v4;

    out.WriteBytes("BM");
    // Total file size, for example 66 + 8 × 2 = 82 for a 3 × 2 picture at 16 bits.
    out.WriteU32(dataOffset + dataSize);
    out.WriteU32(0);
    out.WriteU32(dataOffset);
    out.WriteU32(headerSize);
    out.WriteU32(static_cast<std::uint32_t>(image.width()));
    out.WriteU32(static_cast<std::uint32_t>(image.height()));  // positive: the last row first
    out.WriteU16(1);
    out.WriteU16(static_cast<std::uint16_t>(BitsPerPixel(layout)));
    out.WriteU32(bitFields ? kBitFields : kRgb);
    out.WriteU32(dataSize);
    out.WriteU32(pixelsPerMetre);
    out.WriteU32(pixelsPerMetre);
    out.WriteU32(paletteSize);
    out.WriteU32(paletteSize);
    // For version 4 there are 5 + 12 fields, 68 bytes, which fill the header from 40 to 108 bytes.
    for (const std::uint32_t field : tail) {
        out.WriteU32(field);
    }
}

void WriteRow(ByteWriter& out, Layout layout, const QImage& image, int y) {
    const int width = image.width();
    switch (layout) {
        case Layout::OneBit: {
            // Bits are set from the highest bit down, and a light pixel sets its bit (palette
            // index 1, white). Pixels 0 and 9 of a 10-pixel row give bytes 0x80 and 0x40.
            std::string bits(static_cast<std::size_t>((width + 7) / 8), '\0');
            for (int x = 0; x < width; ++x) {
                if (qGray(image.pixel(x, y)) >= 128) {
                    auto& byte = bits[static_cast<std::size_t>(x / 8)];
                    byte = static_cast<char>(byte | (0x80 >> (x % 8)));
                }
            }
            out.WriteBytes(bits);
            return;
        }
        case Layout::Sixteen: {
            // RGB16 scan lines already hold 5-6-5 words, so they go out unchanged and match the
            // masks.
            const auto* line = reinterpret_cast<const std::uint16_t*>(image.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                out.WriteU16(line[x]);
            }
            return;
        }
        case Layout::TwentyFour:
        case Layout::ThirtyTwoWithAlpha: {
            // Both converted formats hold one QRgb per pixel. BMP stores each pixel as blue,
            // green, red, then alpha in the 32-bit layout.
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                out.WriteU8(static_cast<std::uint8_t>(qBlue(line[x])));
                out.WriteU8(static_cast<std::uint8_t>(qGreen(line[x])));
                out.WriteU8(static_cast<std::uint8_t>(qRed(line[x])));
                if (layout == Layout::ThirtyTwoWithAlpha) {
                    out.WriteU8(static_cast<std::uint8_t>(qAlpha(line[x])));
                }
            }
            return;
        }
    }
}

}  // namespace

std::string BmpFileBytes(const QImage& picture, const BmpStyle& style) {
    QImage image;
    const Layout layout = ChooseLayout(picture, style, image);
    // Rows are padded to whole 32-bit words.
    const std::uint32_t rowBytes =
        (static_cast<std::uint32_t>(image.width()) * BitsPerPixel(layout) + 31) / 32 * 4;

    std::string bytes;
    ByteWriter out(bytes);
    WriteHeaders(out, layout, image, rowBytes, style.pixelsPerMetre);
    bytes.reserve(bytes.size() + rowBytes * static_cast<std::uint32_t>(image.height()));
    // Last row first, as the positive height written in the header requires.
    for (int y = image.height() - 1; y >= 0; --y) {
        const std::size_t rowStart = bytes.size();
        WriteRow(out, layout, image, y);
        // Pads with zero bytes up to rowBytes. For example, a 2-pixel row at 24 bits has 6 bytes
        // and gets 2 more.
        bytes.append(rowStart + rowBytes - bytes.size(), '\0');
    }
    return bytes;
}

std::string PngFileBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace kelwise
