#include "chords/map_cell_picture.h"

#include <array>
#include <string>

#include "chords/knowledge_map.h"
#include "chords/picture_text.h"
#include "storage/params.h"

namespace kelwise {

namespace {

// Digits 0..9, five columns by seven rows, leftmost column in the highest bit.
constexpr std::array<std::array<std::uint8_t, 7>, 10> kDigitGlyph = {{
    {0b00110, 0b01001, 0b01001, 0b01001, 0b01001, 0b01001, 0b00110},
    {0b00010, 0b00110, 0b00010, 0b00010, 0b00010, 0b00010, 0b00010},
    {0b00110, 0b01001, 0b00001, 0b00010, 0b00100, 0b01000, 0b01111},
    {0b00110, 0b01001, 0b00001, 0b00110, 0b00001, 0b01001, 0b00110},
    {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010},
    {0b01111, 0b01000, 0b01110, 0b00001, 0b00001, 0b00001, 0b01110},
    {0b00110, 0b01001, 0b01000, 0b01110, 0b01001, 0b01001, 0b00110},
    {0b01111, 0b00001, 0b00001, 0b00010, 0b00010, 0b00100, 0b00100},
    {0b00110, 0b01001, 0b01001, 0b00110, 0b01001, 0b01001, 0b00110},
    {0b00110, 0b01001, 0b01001, 0b00111, 0b00001, 0b01001, 0b00110},
}};

// The nine level squares (left, top, right, bottom; right and bottom exclusive): the first
// chord's three levels, the second chord's below them, the pair's to their right.
struct Box {
    int left, top, right, bottom;
};
constexpr std::array<Box, 9> kLevelBox = {{
    {16, 1, 23, 7},
    {16, 6, 23, 12},
    {16, 11, 23, 17},
    {16, 18, 23, 24},
    {16, 23, 23, 29},
    {16, 28, 23, 34},
    {25, 8, 32, 15},
    {25, 14, 32, 21},
    {25, 20, 32, 27},
}};

}  // namespace

MapCellPainter::MapCellPainter() : bitmap_(kSize, kSize, QImage::Format_RGB16) {
    bitmap_.fill(Qt::white);
}

void MapCellPainter::PaintNumber(long long number, int right, int top) {
    const std::string digits = std::to_string(number);
    // Digits stand 6 pixels apart. Three digits (the pair of chords 99 and 100) would run off
    // the left edge that way: they are set 5 apart and moved 2 pixels right, into the gap
    // before the level squares, which keeps a pixel of background on both sides.
    const bool three = digits.size() == 3;
    const int step = three ? 5 : 6;
    int x = three ? right + 2 : right;
    for (auto it = digits.rbegin(); it != digits.rend() && x >= 0; ++it, x -= step) {
        if (*it >= '0' && *it <= '9') {
            const auto& glyph = kDigitGlyph[static_cast<std::size_t>(*it - '0')];
            for (int row = 0; row < 7; ++row) {
                for (int col = 0; col < 5; ++col) {
                    if ((glyph[static_cast<std::size_t>(row)] >> (4 - col)) & 1) {
                        PutPixel(bitmap_, x - 4 + col, top + row, qRgb(0, 0, 0));
                    }
                }
            }
        }
    }
}

bool MapCellPainter::Paint(std::string_view name, int scale) {
    if (ParamText(name, "Object", "").value != "Map") {
        return false;
    }
    if (ScaleOf(bitmap_) != scale) {
        bitmap_ = NewPicture(kSize, kSize, QImage::Format_RGB16, scale);
    }
    const std::string skill = ParamText(name, "Skill", "").value;
    const long long group = ParamInt(name, "GIndex", -1).value;

    bitmap_.fill(QColor(ToQRgb(MapBackgroundColour(skill))));
    // Each number twice, the second one pixel to the left, for bold digits.
    for (int right : {12, 11}) {
        PaintNumber(2 * group + 1, right, 6);
        PaintNumber(2 * group + 2, right, 22);
    }
    for (std::size_t i = 0; i < kLevelBox.size(); ++i) {
        const Box& b = kLevelBox[i];
        const char level = i < skill.size() ? skill[i] : '\0';
        FillBox(bitmap_, b.left, b.top, b.right - 1, b.bottom - 1, qRgb(0, 0, 0));
        FillBox(bitmap_, b.left + 1, b.top + 1, b.right - 2, b.bottom - 2,
                ToQRgb(MapLevelColour(level)));
    }
    return true;
}

}  // namespace kelwise
