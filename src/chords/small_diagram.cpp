#include "chords/small_diagram.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include <QFontMetrics>

#include "base/text_util.h"
#include "chords/picture_text.h"
#include "music/pitch.h"
#include "storage/params.h"

namespace kelwise {

namespace {

constexpr int kFretSpacing = 10;
constexpr int kStringSpacing = 8;
constexpr int kGridStart = 4;    // first string line, and the fret lines' start across strings
constexpr int kGridEnd = 44;     // last string line
constexpr int kStringEnd = 54;   // where the string lines end
constexpr int kCrossShift = 60;  // from a column centre before the nut to the last fret space
// Vertical diagrams: the position number's ink starts here, clear of the dots on the last
// string line (44, two pixels each side).
constexpr int kVerticalNumberInk = 48;
// Labels longer than this cannot show in the picture; the rest is not measured.
constexpr qsizetype kMaxLabel = 64;
const QRgb kWhite = qRgb(255, 255, 255);
constexpr Colour kGrey = MakeColour(128, 128, 128);

int GridIndex(bool vertical, bool headstockRight) {
    return (vertical ? 2 : 0) + (headstockRight ? 1 : 0);
}

QImage MakeGrid(bool vertical, bool headstockRight, int scale) {
    const int width = vertical ? SmallDiagrams::kVerticalWidth : SmallDiagrams::kHorizontalWidth;
    const int height = vertical ? SmallDiagrams::kVerticalHeight : SmallDiagrams::kHorizontalHeight;
    QImage grid = NewPicture(width, height, QImage::Format_RGB16, scale);
    grid.fill(Qt::white);
    const QRgb black = qRgb(0, 0, 0);
    for (int i = 0; i <= 5; ++i) {
        const int fret = kFretSpacing * i;
        const int string = kGridStart + kStringSpacing * i;
        if (vertical) {
            FillBox(grid, kGridStart, fret, kGridEnd, fret, black);
            FillBox(grid, string, 0, string, kStringEnd, black);
        } else {
            const int x = headstockRight ? kStringEnd - fret : fret;
            FillBox(grid, x, kGridStart, x, kGridEnd, black);
            FillBox(grid, 0, string, kStringEnd, string, black);
        }
    }
    return grid;
}

// A colour value of a picture name: decimal, or hexadecimal after "$"; red in the low byte.
// Anything that is not a colour draws black.
Colour ReadColour(std::string_view name) {
    const std::optional<std::string> text = FindParam(name, "Color");
    if (!text) {
        return {};
    }
    std::int64_t value = 0;
    if (text->starts_with('$')) {
        if (text->size() < 2 || text->size() > 9) {
            return {};
        }
        for (char c : std::string_view(*text).substr(1)) {
            const int digit = HexDigitValue(c);
            if (digit < 0) {
                return {};
            }
            value = value * 16 + digit;
        }
    } else {
        value = ParseInt(*text).value_or(0);
    }
    return value >= 0 && value <= 0xFFFFFF ? Colour::FromStored(static_cast<std::uint32_t>(value))
                                           : Colour{};
}

struct SmallName {
    std::string frets;
    std::string label;
    int root = -1;
    int fret = 0;
    bool nut = false;
    bool vertical = false;
    bool leftHanded = false;
    bool headstockRight = false;
    Colour colour;
    int level = 0;
};

SmallName ReadName(std::string_view name, const DiagramSettings& user) {
    SmallName n;
    n.frets = ParamText(name, "C6", "------").value;
    n.label = ParamText(name, "Name", "").value;
    if (std::optional<std::string> nome = FindParam(name, "Nome")) {
        n.label = std::move(*nome);
    }
    n.root = ParamInt(name, "Root", -1).value;
    n.fret = ParamInt(name, "Fret", 0).value;
    n.nut = ParamInt(name, "Nut", 0).value == 1;
    n.vertical = ParamFlag(name, "Vert", user.vertical).value;
    n.leftHanded = ParamFlag(name, "Lefty", user.leftHanded).value;
    n.headstockRight = ParamFlag(name, "HeadstockRight", user.headstockRight).value;
    n.colour = ParamFlag(name, "NTVL", false).value ? kGrey : ReadColour(name);
    n.level = ParamInt(name, "Level", 0).value;
    return n;
}

// Where strings and fret columns lie in one orientation.
struct Layout {
    bool vertical;
    bool leftHanded;
    bool headstockRight;

    // Vertical: string 6 on the left; horizontal: string 1 on top.
    int StringAt(int s) const {
        const bool lowFirst = vertical ? !leftHanded : leftHanded != headstockRight;
        return (lowFirst ? 6 - s : s - 1) * kStringSpacing + kGridStart;
    }
    int ColumnCentre(int d) const {
        const int centre = kFretSpacing * d + 5;
        return !vertical && headstockRight ? kStringEnd - centre : centre;
    }
    // The nut line lies at 0, or at the right edge with the headstock on the right.
    bool NutAtEnd() const { return !vertical && headstockRight; }
    QPoint At(int s, int fretAxis) const {
        return vertical ? QPoint(StringAt(s), fretAxis) : QPoint(fretAxis, StringAt(s));
    }
};

void DrawDot(QImage& picture, QPoint centre, bool root, QRgb ink) {
    if (ScaleOf(picture) > 1 && !root) {
        // The dot's 5 x 5 box holds a round dot where there are pixels enough for one.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(ink));
        painter.drawEllipse(QPointF(centre.x() + 0.5, centre.y() + 0.5), 2.6, 2.6);
        return;
    }
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const bool corner = (dx == -2 || dx == 2) && (dy == -2 || dy == 2);
            if (!corner || root) {
                PutPixel(picture, centre.x() + dx, centre.y() + dy, ink);
            }
        }
    }
}

void DrawCross(QImage& picture, QPoint centre, QRgb ink) {
    for (int k = -2; k <= 2; ++k) {
        PutPixel(picture, centre.x() + k, centre.y() + k, ink);
        PutPixel(picture, centre.x() + k, centre.y() - k, ink);
    }
}

void DrawShape(QImage& picture, const SmallName& n, const Layout& layout, QRgb ink) {
    for (int p = 1; p <= 6; ++p) {
        const int s = 7 - p;
        const char c = n.frets[static_cast<std::size_t>(p - 1)];
        const int digit = c >= '0' && c <= '4' ? c - '0' : -1;
        int d = digit;
        if (n.nut) {
            d -= 1;
        }
        if (d >= -1) {
            int along = layout.ColumnCentre(d);
            if (n.nut && d == -1) {
                // An open string is a half dot on the nut line.
                along = layout.NutAtEnd() ? PictureSize(picture).width() : -1;
            }
            const bool root = PitchClass(OpenPitch(s) + digit) == n.root;
            DrawDot(picture, layout.At(s, along), root, ink);
        } else if (n.nut && d == -2) {
            // An unplayed string of an open chord: a cross in the last fret space.
            const int along =
                layout.ColumnCentre(-2) + (layout.NutAtEnd() ? -kCrossShift : kCrossShift);
            DrawCross(picture, layout.At(s, along), ink);
            if (layout.vertical) {
                DrawCross(picture, layout.At(s, along + 1), ink);
            }
        }
    }
}

void Recolour(QImage& picture, QRgb ink) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != kWhite) {
                picture.setPixel(x, y, ink);
            }
        }
    }
}

}  // namespace

SmallDiagrams::SmallDiagrams() {
    for (bool vertical : {false, true}) {
        for (bool headstockRight : {false, true}) {
            grids_[static_cast<std::size_t>(GridIndex(vertical, headstockRight))] =
                MakeGrid(vertical, headstockRight, 1);
        }
    }
}

const QImage& SmallDiagrams::Grid(bool vertical, bool headstockRight) const {
    return grids_[static_cast<std::size_t>(GridIndex(vertical, headstockRight))];
}

QImage SmallDiagrams::Draw(std::string_view name, const DiagramSettings& user, int scale) const {
    const SmallName n = ReadName(name, user);
    const bool vertical = n.vertical;
    QImage picture = scale == 1 ? Grid(vertical, n.headstockRight).copy()
                                : MakeGrid(vertical, n.headstockRight, scale);
    const QSize size = PictureSize(picture);
    const QRgb ink = ToQRgb(n.colour);
    if (n.colour != Colour{}) {
        Recolour(picture, ink);
    }

    if (n.frets.size() == 6) {
        const Layout layout{vertical, n.leftHanded, n.headstockRight};
        DrawShape(picture, n, layout, ink);

        QPainter painter(&picture);
        const QString label = ToQString(n.label).left(kMaxLabel);
        const QFont labelFont = PictureFont(label.size() <= 6 ? 9 : 8, false);
        int labelTop = size.height() - 15 - (vertical ? 10 : 0);
        if (!vertical && n.fret <= 0) {
            labelTop -= 8;
        }
        if (!label.isEmpty()) {
            painter.setFont(labelFont);
            const int left =
                size.width() / 2 - (vertical ? 3 : 0) - TextWidth(labelFont, label) / 2;
            const QColor background(Qt::white);
            DrawTextAt(painter, left, labelTop, label, QColor(ink), &background);
        }
        if (n.level > 0) {
            const int y = labelTop + TextHeight(labelFont);
            const int dashes = std::min(n.level, size.width() / 10 + 1);
            for (int i = 0; i < dashes; ++i) {
                painter.fillRect(10 * i + 1, y, 5, 1, QColor(255, 0, 0));
            }
        }
        if (n.fret > 0) {
            const bool small = vertical && n.fret >= 10;
            QFont font = PictureFont(small ? 7 : 8, true);
            const QString number = QString::number(n.fret);
            int left = 0;
            int top = 0;
            if (vertical) {
                // Right of the last string's dot, with a pixel between them, and within the
                // picture: a number too wide for the room is set narrower.
                const int room = picture.width() - kVerticalNumberInk;
                QRect box = QFontMetrics(font).tightBoundingRect(number);
                if (box.width() > room) {
                    font.setStretch(std::max(50, 100 * room / box.width()));
                    box = QFontMetrics(font).tightBoundingRect(number);
                }
                left = kVerticalNumberInk - box.left();
                top = 5 - TextHeight(font) / 2;
            } else {
                left = (n.headstockRight ? 49 : 5) - TextWidth(font, number) / 2;
                top = 46;
            }
            painter.setFont(font);
            DrawTextAt(painter, left, top, number, Qt::black);
        }
    }
    if (!n.label.empty()) {
        return picture;
    }
    return picture.copy(0, 0, picture.width(),
                        (vertical ? kVerticalBareHeight : kHorizontalBareHeight) * scale);
}

}  // namespace kelwise
