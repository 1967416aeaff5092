#pragma once
// Shared pieces of the picture tool: the list of pictures it draws, the palette and small
// drawing helpers. Every picture is drawn with QPainter on a QImage; text uses "Arial", which
// the build machine serves through its metric-compatible free font.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

struct Picture {
    std::string name;  // the collection entry name, also the output file name
    QImage image;
};
using Pictures = std::vector<Picture>;

namespace palette {
inline const QColor kInk{0x2B, 0x2F, 0x36};
inline const QColor kSoftInk{0x6B, 0x72, 0x7C};
inline const QColor kRule{0xA0, 0xA6, 0xAE};
inline const QColor kBadge{0xC0, 0x00, 0x00};
inline const QColor kNavy{0x00, 0x00, 0x80};
inline const QColor kBlue{0x00, 0x00, 0xFF};
inline const QColor kGold{0xF5, 0xB8, 0x00};
inline const QColor kGoldEdge{0x9A, 0x6A, 0x00};
inline const QColor kBeatShade{0xDD, 0xDD, 0xDD};
inline const QColor kSilver{0xC0, 0xC0, 0xC0};
}  // namespace palette

// A picture of the given size filled with `fill` (transparent by default).
QImage NewPicture(int width, int height, QColor fill = Qt::transparent);
// A painter with antialiased shapes and text.
void Smooth(QPainter& painter);
QFont Arial(int pixelSize, bool bold = false);
int TextWidth(const QFont& font, const QString& text);

// The level colours of the knowledge map: "1" red, "2" yellow, "3" lime, "4" blue, else white.
QColor LevelColour(char level);
// One knowledge-map cell (35 x 35) for pair group `group` with the nine skill levels `skill`,
// drawn as the program draws it.
QImage MapCell(int group, const std::string& skill);

void DrawDigitPictures(Pictures& out);
void DrawSymbolPictures(Pictures& out);
void DrawMapPictures(Pictures& out);
void DrawStrokePictures(Pictures& out);
void DrawStrumPictures(Pictures& out);
void DrawSplashPicture(Pictures& out);
void DrawCoursePictures(Pictures& out);
// The staff's symbols, 1-bit.
void DrawStaffSymbols(Pictures& out);
