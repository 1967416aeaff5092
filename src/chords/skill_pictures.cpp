/*
 * Draws the skill strip and the skill icons as flat-coloured squares, and reads an icon's level
 * back from its name. Each square's colour comes from one level: 0 white, 1 red, 2 yellow, 3 lime,
 * and 5 lime with a white top-left corner. Level 4 is blue in the strip and lime in the icon. All
 * sizes are given in picture pixels through FillBox and PutPixel, so every scale gives the same
 * layout.
 */
#include "chords/skill_pictures.h"

#include "chords/picture_text.h"
#include "chords/small_diagram.h"

namespace kelwise {

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kLime = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGrey = qRgb(128, 128, 128);
const QRgb kSilver = qRgb(192, 192, 192);

}  // namespace

QImage DrawSkillStrip(std::string_view name, bool verticalDiagrams, int scale) {
    // A name such as "SKL:524.bmp" is cut to "SKL:524"; a dot at position 0 is kept.
    if (const std::size_t dot = name.find('.'); dot != std::string_view::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    const std::string_view levels =
        name.size() > kSkillStripPrefix.size() ? name.substr(kSkillStripPrefix.size(), 3) : "";
    QImage strip = NewPicture(
        10, verticalDiagrams ? SmallDiagrams::kVerticalHeight : SmallDiagrams::kHorizontalHeight,
        QImage::Format_RGB16, scale);
    strip.fill(Qt::white);
    // Declared outside the loop so that a character that is no level, or a missing one, repeats
    // the square before; before the first square that colour is white.
    QRgb fill = kWhite;
    for (int k = 1; k <= 3; ++k) {
        const char level = static_cast<std::size_t>(k) <= levels.size()
                               ? levels[static_cast<std::size_t>(k - 1)]
                               : '\0';
        switch (level) {
            case '0':
                fill = kWhite;
                break;
            case '1':
                fill = kRed;
                break;
            case '2':
                fill = kYellow;
                break;
            case '3':
            case '5':
                fill = kLime;
                break;
            case '4':
                fill = kBlue;
                break;
            default:
                break;  // anything else keeps the fill of the square before
        }
        // A 7 × 7 square: outline from x = 2 and y = 9k, fill inside.
        const int top = 9 * k;
        // Square k spans rows 9k..9k+6 (9..15, 18..24, 27..33), leaving two white rows between
        // squares.
        FillBox(strip, 2, top, 8, top + 6, kGrey);
        FillBox(strip, 3, top + 1, 7, top + 5, fill);
        if (level == '5') {
            // A white corner: three, two and one pixels.
            for (int row = 0; row < 3; ++row) {
                // Row 0 whitens x 3..5, row 1 x 3..4 and row 2 x 3: six pixels inside the grey
                // outline.
                FillBox(strip, 3, top + 1 + row, 5 - row, top + 1 + row, kWhite);
            }
        }
    }
    return strip;
}

QImage DrawSkillIcon(int level, int scale) {
    QImage icon = NewPicture(kSkillIconSize, kSkillIconSize, QImage::Format_RGB32, scale);
    QRgb fill = kWhite;
    // Any level outside 1..5 leaves the fill white.
    switch (level) {
        case 1:
            fill = kRed;
            break;
        case 2:
            fill = kYellow;
            break;
        case 3:
        case 4:
        case 5:
            fill = kLime;
            break;
        default:
            break;
    }
    icon.fill(QColor(kSilver));
    FillBox(icon, 1, 1, kSkillIconSize - 2, kSkillIconSize - 2, fill);
    if (level == 5) {
        // Every pixel with x + y < 7 turns white, a triangle of 28 pixels that also covers the
        // silver border at the top-left; rows from 7 on get none.
        for (int y = 0; y < kSkillIconSize; ++y) {
            for (int x = 0; x + y < 7; ++x) {
                PutPixel(icon, x, y, kWhite);
            }
        }
    }
    return icon;
}

std::optional<int> SkillIconLevel(std::string_view name) {
    if (!name.starts_with(kSkillIconPrefix) || name.size() <= kSkillIconPrefix.size()) {
        return std::nullopt;
    }
    const char c = name[kSkillIconPrefix.size()];
    // Only the one character after the prefix is read, so "ChordSkill5.bmp" gives 5. The prefix
    // match is case-sensitive.
    if (c < '0' || c > '5') {
        return std::nullopt;
    }
    return c - '0';
}

}  // namespace kelwise
