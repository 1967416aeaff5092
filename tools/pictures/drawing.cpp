/*
 * Shared helpers that the picture files draw with: blank canvases, antialiased painters, Arial
 * fonts and the knowledge-map colours. MapCell builds a 35 x 35 cell pixel by pixel. It chooses a
 * background from the weakest level, draws the pair's two chord numbers in a 5 x 7 digit font, and
 * adds nine bordered level squares.
 */
#include "drawing.h"

#include <QFontMetrics>

QImage NewPicture(int width, int height, QColor fill) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

void Smooth(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

QFont Arial(int pixelSize, bool bold) {
    QFont font("Arial");
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

int TextWidth(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text);
}

// '0', a blank and any other character all give white.
QColor LevelColour(char level) {
    switch (level) {
        case '1':
            return QColor(255, 0, 0);
        case '2':
            return QColor(255, 255, 0);
        case '3':
            return QColor(0, 255, 0);
        case '4':
            return QColor(0, 0, 255);
        default:
            return QColor(255, 255, 255);
    }
}

namespace {

// 5 x 7 digit glyphs of the map cells, rows top to bottom, leftmost column first.
constexpr const char* kGlyphs[10][7] = {
    {"00110", "01001", "01001", "01001", "01001", "01001", "00110"},
    {"00010", "00110", "00010", "00010", "00010", "00010", "00010"},
    {"00110", "01001", "00001", "00010", "00100", "01000", "01111"},
    {"00110", "01001", "00001", "00110", "00001", "01001", "00110"},
    {"00010", "00110", "01010", "10010", "11111", "00010", "00010"},
    {"01111", "01000", "01110", "00001", "00001", "00001", "01110"},
    {"00110", "01001", "01000", "01110", "01001", "01001", "00110"},
    {"01111", "00001", "00001", "00010", "00010", "00100", "00100"},
    {"00110", "01001", "01001", "00110", "01001", "01001", "00110"},
    {"00110", "01001", "01001", "00111", "00001", "01001", "00110"},
};

// Right-aligns the number: the last digit's rightmost glyph column lands on `right`, and each
// earlier digit sits 6 pixels further left. Pixels outside the image are dropped. For 10, the 0
// spans right - 4 to right and the 1 spans right - 10 to right - 6.
void DrawNumber(QImage& image, int number, int right, int top) {
    const std::string digits = std::to_string(number);
    int x = right;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, x -= 6) {
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                const int px = x - 4 + column;
                const int py = top + row;
                if (kGlyphs[*it - '0'][row][column] == '1' && image.rect().contains(px, py)) {
                    image.setPixelColor(px, py, Qt::black);
                }
            }
        }
    }
}

}  // namespace

QImage MapCell(int group, const std::string& skill) {
    QColor background = Qt::white;
    // With fewer than nine levels the background stays white. Positions 2, 5 and 8 are blanked
    // first, so only the other six choose the colour, and the lowest level found wins. "334223343"
    // is searched as 3 3 _ 2 2 _ 3 4 _, which picks '2', yellow.
    if (skill.size() > 8) {
        std::string weakest = skill;
        weakest[2] = weakest[5] = weakest[8] = ' ';
        for (const char level : {'0', '1', '2', '3', '4'}) {
            if (weakest.find(level) != std::string::npos) {
                background = LevelColour(level);
                break;
            }
        }
    }
    QImage cell = NewPicture(35, 35, background);
    // Each number is drawn twice, one pixel apart, to thicken its strokes; group 0 shows 1 above
    // 2.
    for (const int right : {12, 11}) {
        DrawNumber(cell, 2 * group + 1, right, 6);
        DrawNumber(cell, 2 * group + 2, right, 22);
    }
    // Each entry is left, top, right, bottom, with right and bottom exclusive; stacked neighbours
    // overlap by one pixel, so they share a border line.
    constexpr int kSquares[9][4] = {{16, 1, 23, 7},   {16, 6, 23, 12},  {16, 11, 23, 17},
                                    {16, 18, 23, 24}, {16, 23, 23, 29}, {16, 28, 23, 34},
                                    {25, 8, 32, 15},  {25, 14, 32, 21}, {25, 20, 32, 27}};
    for (std::size_t i = 0; i < 9; ++i) {
        const auto& [left, top, right, bottom] = kSquares[i];
        // A position beyond the end of the string paints its square white.
        const QColor fill = LevelColour(i < skill.size() ? skill[i] : ' ');
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const bool edge = x == left || x == right - 1 || y == top || y == bottom - 1;
                cell.setPixelColor(x, y, edge ? QColor(Qt::black) : fill);
            }
        }
    }
    return cell;
}
