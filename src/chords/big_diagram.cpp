/*
 * Draws the large chord diagram. BigDiagramGeometry maps strings, fret columns and fret lines to
 * pixels for vertical or horizontal layout, left-handed and headstock-right variants, and maps a
 * point back to a cell. BigDiagramPainter uses it to paint the grid, dots from sprites made once
 * at the picture's scale, open-string rings, finger numbers and tone captions, and to repaint only
 * the cells that differ between two chords. DrawBigDiagram reads the chord record and layout flags
 * from the picture name and paints a fresh picture.
 */
#include "chords/big_diagram.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "chords/picture_text.h"
#include "music/pitch.h"
#include "storage/params.h"

namespace kelwise {

namespace {

// Fret lines along the strings, each fret space a pixel narrower than the one before, and the
// column centres in the middle of the spaces.
constexpr std::array<int, 6> kFretLine = {10, 33, 55, 76, 96, 115};
// Midpoints of the fret spaces, rounded down: (10 + 33) / 2 = 21, (55 + 76) / 2 = 65.
constexpr std::array<int, 5> kColumnCentre = {21, 44, 65, 86, 105};
// Headstock right mirrors the along-string coordinates about this.
constexpr int kMirror = 163;
constexpr int kStringSpacing = 18;
constexpr int kFirstString = 20, kLastString = 110;
// A dot covers the 15 × 15 box around its cell, from centre − 7 to centre + 7.
constexpr int kDotRadius = 7;  // a dot fills the 15 × 15 box around its cell
// The open-string mark: a ring this far before the nut line, between the nut and the edge.
constexpr int kOpenMarkGap = 5;
constexpr int kOpenMarkRadius = 4;  // the mark and its stroke lie within 9 × 9 pixels
// Caption text size in points.
constexpr int kCaptionPoints = 8;
// Horizontal captions start after the strings' end (headstock left) or end where the strings
// start (headstock right).
constexpr int kCaptionStart = 122, kCaptionEnd = 43;
// Longest chord record read from a picture name.
constexpr int kMaxChordText = 2000;

const QColor kCaptionColour(80, 80, 80);
const QRgb kRimLight = qRgb(144, 144, 144);
const QRgb kRimDark = qRgb(80, 80, 80);

// Finger numbers, 7 × 7, white in the dot.
constexpr std::array<std::array<const char*, 7>, 4> kFingerGlyph = {{
    {"...#...", "..##...", ".#.#...", "...#...", "...#...", "...#...", ".#####."},
    {"..###..", ".#...#.", ".....#.", "....#..", "...#...", "..#....", ".#####."},
    {".#####.", "....#..", "...#...", "....#..", ".....#.", ".#...#.", "..###.."},
    {"....#..", "...##..", "..#.#..", ".#..#..", ".#####.", "....#..", "....#.."},
}};

// Across-string position of slot k: k = 1 gives 20 and k = 6 gives 110, the first and last string
// lines.
int S(int k) {
    return kStringSpacing * k + 2;
}

// A dot in its box: white outside the shape, black inside with a shaded rim one device pixel
// wide. The shape is tested at the centre of each device pixel, so that a finer scale draws the
// same dot with smoother edges.
QImage DotSprite(bool square, int scale) {
    // 15 picture pixels, so 15 × scale device pixels on each side.
    constexpr int size = 2 * kDotRadius + 1;
    const int pixels = size * scale;
    const auto inside = [square, scale, pixels](int px, int py) {
        if (px < 0 || py < 0 || px >= pixels || py >= pixels) {
            return false;
        }
        // Distance of the device pixel's centre from the dot centre, in picture pixels; at scale
        // 1, pixel 7 lies exactly at the centre.
        const double dx = std::abs((px + 0.5) / scale - 0.5 - kDotRadius);
        const double dy = std::abs((py + 0.5) / scale - 0.5 - kDotRadius);
        if (square) {
            const double cx = std::max(0.0, dx - 4);
            const double cy = std::max(0.0, dy - 4);
            // A square with rounded corners: up to 4 from the centre on each axis is flat, and
            // beyond that the corner is a quarter circle of radius √10.
            return cx * cx + cy * cy <= 10;
        }
        // A disc of radius √56, about 7.5, so it reaches the box edge at 7 on each axis.
        return dx * dx + dy * dy <= 56;
    };
    QImage sprite = NewPicture(size, size, QImage::Format_RGB32, scale);
    for (int py = 0; py < pixels; ++py) {
        for (int px = 0; px < pixels; ++px) {
            QRgb colour = qRgb(255, 255, 255);
            if (inside(px, py)) {
                // A pixel inside the shape with any of its four neighbours outside it is rim;
                // neighbours past the sprite count as outside.
                const bool rim = !inside(px - 1, py) || !inside(px + 1, py) ||
                                 !inside(px, py - 1) || !inside(px, py + 1);
                // Rim pixels towards the top left are light and those towards the bottom right
                // dark.
                colour = !rim ? qRgb(0, 0, 0) : (px + py < pixels - 1 ? kRimLight : kRimDark);
            }
            sprite.setPixel(px, py, colour);
        }
    }
    return sprite;
}

bool IsRootCell(const TDAXChord& chord, DiagramCell cell) {
    // The cell's pitch class is the column added to the string's open pitch; the cell is a root
    // when that equals the chord's root.
    return PitchClass(cell.column + OpenPitch(cell.string)) == chord.Root;
}

int MarkAt(const TDAXChord& chord, DiagramCell cell) {
    // Strings count from 1 and rows from 0, so string s is row s − 1.
    return chord
        .Marks[static_cast<std::size_t>(cell.string - 1)][static_cast<std::size_t>(cell.column)];
}

int FingerAt(const TDAXChord& chord, DiagramCell cell) {
    return chord
        .Fingers[static_cast<std::size_t>(cell.string - 1)][static_cast<std::size_t>(cell.column)];
}

template <typename F>
void ForEachCell(F&& f) {
    // Strings 1 to 6, each with every column, always in that order.
    for (int s = 1; s <= 6; ++s) {
        for (int c = 0; c < kChordColumns; ++c) {
            f(DiagramCell{s, c});
        }
    }
}

}  // namespace

BigDiagramGeometry::BigDiagramGeometry(bool vertical, bool leftHanded, bool headstockRight)
    : vertical_(vertical), leftHanded_(leftHanded), headstockRight_(headstockRight) {}

QSize BigDiagramGeometry::Size() const {
    return vertical_ ? QSize(kShortSide, kLongSide) : QSize(kLongSide, kShortSide);
}

// Decides whether string 6 takes the first slot. Vertical right-handed puts string 6 at 20 and
// string 1 at 110; horizontal with the headstock left puts string 1 on top; headstock right or
// left-handed each reverse that order.
int BigDiagramGeometry::StringAt(int string) const {
    // Vertical: string 6 on the left; horizontal: string 1 on top with the headstock left.
    bool lowFirst = vertical_;
    if (!vertical_ && headstockRight_) {
        lowFirst = true;
    }
    if (leftHanded_) {
        lowFirst = !lowFirst;
    }
    return lowFirst ? S(7 - string) : S(string);
}

int BigDiagramGeometry::ColumnAt(int column) const {
    // The column is clamped to the five centres, so any column past 4 shares the last centre.
    const int centre = kColumnCentre[static_cast<std::size_t>(std::clamp(column, 0, 4))];
    return !vertical_ && headstockRight_ ? kMirror - centre : centre;
}

int BigDiagramGeometry::FretLineAt(int line) const {
    const int at = kFretLine[static_cast<std::size_t>(std::clamp(line, 0, 5))];
    return !vertical_ && headstockRight_ ? kMirror - at : at;
}

// Along the strings is y when vertical and x when horizontal.
QPoint BigDiagramGeometry::Point(int across, int along) const {
    return vertical_ ? QPoint(across, along) : QPoint(along, across);
}

QPoint BigDiagramGeometry::CellCentre(int string, int column) const {
    return Point(StringAt(string), ColumnAt(column));
}

// A point belongs to a string and a column when it lies within the dot radius of both. The
// 15-pixel windows don't overlap, because strings are 18 apart and column centres at least 19
// apart, so at most one cell matches; a point between them gives no cell.
std::optional<DiagramCell> BigDiagramGeometry::CellAt(QPoint point) const {
    const int across = vertical_ ? point.x() : point.y();
    const int along = vertical_ ? point.y() : point.x();
    int string = 0;
    int column = -1;
    for (int s = 1; s <= 6; ++s) {
        if (std::abs(across - StringAt(s)) <= kDotRadius) {
            string = s;
        }
    }
    for (int c = 0; c < kChordColumns; ++c) {
        if (std::abs(along - ColumnAt(c)) <= kDotRadius) {
            column = c;
        }
    }
    if (string == 0 || column < 0) {
        return std::nullopt;
    }
    return DiagramCell{string, column};
}

// Both dot sprites are drawn once per painter at its scale and reused for every cell.
BigDiagramPainter::BigDiagramPainter(const BigDiagramGeometry& geometry, int scale)
    : geometry_(geometry), disc_(DotSprite(false, scale)), rootSquare_(DotSprite(true, scale)) {}

// Fills the whole picture white and draws the grid lines one pixel wide: fret lines across all
// strings from 20 to 110, and string lines along the neck from 10 to 120, or from 43 to 153 when
// mirrored.
void BigDiagramPainter::PaintGrid(QPainter& painter, const TDAXChord& chord,
                                  bool fretNumber) const {
    const QSize size = geometry_.Size();
    painter.fillRect(0, 0, size.width(), size.height(), Qt::white);
    const bool vertical = geometry_.Vertical();
    // Fret lines span the strings; string lines run from before the nut past the last fret.
    for (int i = 0; i <= 5; ++i) {
        const int at = geometry_.FretLineAt(i);
        const QRect line = vertical ? QRect(kFirstString, at, kLastString - kFirstString + 1, 1)
                                    : QRect(at, kFirstString, 1, kLastString - kFirstString + 1);
        painter.fillRect(line, Qt::black);
    }
    int alongFrom = 10;
    int alongTo = 120;
    if (!vertical && geometry_.HeadstockRight()) {
        alongFrom = 43;
        alongTo = 153;
    }
    for (int k = 1; k <= 6; ++k) {
        const int at = S(k);
        const QRect line = vertical ? QRect(at, alongFrom, 1, alongTo - alongFrom + 1)
                                    : QRect(alongFrom, at, alongTo - alongFrom + 1, 1);
        painter.fillRect(line, Qt::black);
    }
    // At position 0 the open-string marks at the nut say where the shape lies; a "0" beside
    // the first fret space would name the wrong fret.
    if (fretNumber && chord.Fret >= 0 && !AtOpenPosition(chord)) {
        PaintFretNumber(painter, chord);
    }
}

void BigDiagramPainter::PaintFretNumber(QPainter& painter, const TDAXChord& chord) const {
    // Bold text at 8 points.
    const QFont font = PictureFont(8, true);
    painter.setFont(font);
    const QString number = QString::number(chord.Fret);
    const int width = TextWidth(font, number);
    const int height = TextHeight(font);
    // The string drawn rightmost (vertical) or lowest (horizontal).
    int edgeString = 1;
    // The edge string is the one placed at the last string line.
    for (int s = 1; s <= 6; ++s) {
        if (geometry_.StringAt(s) == kLastString) {
            edgeString = s;
        }
    }
    // A note in the first fret space beside the number: column 0, or at position 0 column 1.
    const int firstSpaceColumn = AtOpenPosition(chord) ? 1 : 0;
    // A dot in the first fret space on the edge string would touch the number, so the number moves
    // further out: 121 instead of 115 across, or 118 instead of 115 down.
    const bool edgeOpen = chord.ColumnOf(edgeString) == firstSpaceColumn;
    int left = 0;
    int top = 0;
    if (geometry_.Vertical()) {
        // The vertical position is also kept within the picture's width, so that a wide number
        // stays inside it.
        left = std::min(edgeOpen ? 121 : 115, geometry_.Size().width() - width);
        top = kColumnCentre[0] - height / 2;
    } else {
        left = (geometry_.HeadstockRight() ? 144 : kColumnCentre[0]) - width / 2;
        top = edgeOpen ? 118 : 115;
    }
    DrawTextAt(painter, left, top, number, Qt::black);
}

bool BigDiagramPainter::IsOpenString(const TDAXChord& chord, DiagramCell cell) {
    return AtOpenPosition(chord) && cell.column == 0;
}

// Away from the open position, every cell sits at its column centre. At the open position, column
// c > 0 is drawn in fret space c − 1, and column 0 sits 5 pixels before the nut: at 5 in the usual
// layout, or at 158 when mirrored.
QPoint BigDiagramPainter::DotCentre(const TDAXChord& chord, DiagramCell cell) const {
    if (!AtOpenPosition(chord)) {
        return geometry_.CellCentre(cell.string, cell.column);
    }
    if (cell.column > 0) {
        // Fret c lies in the c-th fret space.
        return geometry_.CellCentre(cell.string, cell.column - 1);
    }
    const int nut = geometry_.FretLineAt(0);
    const bool mirrored = !geometry_.Vertical() && geometry_.HeadstockRight();
    const int along = mirrored ? nut + kOpenMarkGap : nut - kOpenMarkGap;
    const int across = geometry_.StringAt(cell.string);
    return geometry_.Vertical() ? QPoint(across, along) : QPoint(along, across);
}

void BigDiagramPainter::PaintDot(QPainter& painter, const TDAXChord& chord,
                                 DiagramCell cell) const {
    const QPoint centre = DotCentre(chord, cell);
    if (IsOpenString(chord, cell)) {
        // The open-string mark before the nut: a ring, square for the root, owning its box as
        // a dot does.
        ClearCell(painter, chord, cell);
        painter.save();
        // Whole pixels without smoothing: the mark stays within the box ClearCell clears.
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(Qt::NoBrush);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // A 6 × 6 shape with a 2-pixel pen, inside the 9 × 9 box ClearCell clears around the
        // centre.
        const QRect box(centre.x() - kOpenMarkRadius + 1, centre.y() - kOpenMarkRadius + 1,
                        2 * kOpenMarkRadius - 2, 2 * kOpenMarkRadius - 2);
        if (IsRootCell(chord, cell)) {
            painter.drawRect(box);
        } else {
            painter.drawEllipse(box);
        }
        painter.restore();
        return;
    }
    // The sprite's corner sits 7 pixels before the centre on both axes, so the 15 × 15 box is
    // centred on the cell; its white outside also covers the grid lines in that box.
    painter.drawImage(centre.x() - kDotRadius, centre.y() - kDotRadius,
                      IsRootCell(chord, cell) ? rootSquare_ : disc_);
}

void BigDiagramPainter::PaintFinger(QPainter& painter, const TDAXChord& chord,
                                    DiagramCell cell) const {
    const int finger = FingerAt(chord, cell);
    // An open string takes no finger, whatever the shape's barre had there.
    if (finger < 1 || finger > 4 || MarkAt(chord, cell) == TDAXChord::kNoMark ||
        IsOpenString(chord, cell)) {
        return;
    }
    const QPoint centre = DotCentre(chord, cell);
    const auto& glyph = kFingerGlyph[static_cast<std::size_t>(finger - 1)];
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 7; ++col) {
            // The 7 × 7 glyph is centred on the dot, from centre − 3 to centre + 3, in white
            // pixels over the black dot.
            if (glyph[static_cast<std::size_t>(row)][col] == '#') {
                painter.fillRect(centre.x() - 3 + col, centre.y() - 3 + row, 1, 1, Qt::white);
            }
        }
    }
}

void BigDiagramPainter::ClearCell(QPainter& painter, const TDAXChord& chord,
                                  DiagramCell cell) const {
    // Clears the cell's box and puts back what lies under it.
    const QPoint centre = DotCentre(chord, cell);
    if (IsOpenString(chord, cell)) {
        // Nothing but the mark lies before the nut.
        const int box = 2 * kOpenMarkRadius + 1;
        painter.fillRect(centre.x() - kOpenMarkRadius, centre.y() - kOpenMarkRadius, box, box,
                         Qt::white);
        return;
    }
    const int box = 2 * kDotRadius + 1;
    // The 15-pixel box lies between two fret lines (column 0 covers 14..28, between the lines at
    // 10 and 33), so only the string line through the cell has to be drawn again.
    painter.fillRect(centre.x() - kDotRadius, centre.y() - kDotRadius, box, box, Qt::white);
    const QRect segment = geometry_.Vertical() ? QRect(centre.x(), centre.y() - kDotRadius, 1, box)
                                               : QRect(centre.x() - kDotRadius, centre.y(), box, 1);
    painter.fillRect(segment, Qt::black);
}

void BigDiagramPainter::PaintMarks(QPainter& painter, const TDAXChord& chord) const {
    // Dots only; fingers come later, after the captions, so that they land on top.
    ForEachCell([&](DiagramCell cell) {
        if (MarkAt(chord, cell) != TDAXChord::kNoMark) {
            PaintDot(painter, chord, cell);
        }
    });
}

void BigDiagramPainter::PaintFingers(QPainter& painter, const TDAXChord& chord) const {
    ForEachCell([&](DiagramCell cell) { PaintFinger(painter, chord, cell); });
}

// Redraws one cell from scratch: cleared when unmarked, else its dot, which covers the whole box,
// and then its finger.
void BigDiagramPainter::PaintCell(QPainter& painter, const TDAXChord& chord,
                                  DiagramCell cell) const {
    if (MarkAt(chord, cell) == TDAXChord::kNoMark) {
        ClearCell(painter, chord, cell);
        return;
    }
    PaintDot(painter, chord, cell);
    PaintFinger(painter, chord, cell);
}

void BigDiagramPainter::PaintCaptions(QPainter& painter, const TDAXChord& chord) const {
    const QFont regular = PictureFont(kCaptionPoints, false);
    const QFont bold = PictureFont(kCaptionPoints, true);
    const int width = geometry_.Size().width();
    const int height = geometry_.Size().height();
    // Every string's place is cleared first, so that no caption loses pixels to the next
    // string's box.
    for (int s = 1; s <= 6; ++s) {
        const int at = geometry_.StringAt(s);
        if (geometry_.Vertical()) {
            painter.fillRect(QRect(QPoint(at - 10, 121), QPoint(at + 10, height - 1)), Qt::white);
        } else if (geometry_.HeadstockRight()) {
            // Up to the string's first pixel, which stays.
            painter.fillRect(QRect(QPoint(0, at - 9), QPoint(kCaptionEnd - 1, at + 9)), Qt::white);
        } else {
            painter.fillRect(QRect(QPoint(kCaptionStart, at - 9), QPoint(width - 1, at + 9)),
                             Qt::white);
        }
    }
    for (int s = 1; s <= 6; ++s) {
        const std::string_view caption = chord.ToneCaption(s);
        if (caption.empty()) {
            continue;
        }
        // A root caption is bold and reads "R" when vertical, "Root" when horizontal.
        const bool root = caption == "ROOT";
        const QFont& font = root ? bold : regular;
        painter.setFont(font);
        const int at = geometry_.StringAt(s);
        if (geometry_.Vertical()) {
            const QString text = root ? QStringLiteral("R") : ToQString(caption);
            const qsizetype slash = text.indexOf(u'/');
            const auto centred = [&](const QString& part, int top) {
                DrawTextAt(painter, at - TextWidth(font, part) / 2, top, part, kCaptionColour);
            };
            // When vertical, a caption with a slash takes two lines, split at the slash, the
            // second placed lower by one text height less 5.
            if (slash < 0) {
                centred(text, 121);
            } else {
                centred(text.left(slash), 121);
                centred(text.mid(slash + 1), 116 + TextHeight(font));
            }
            continue;
        }
        const QString text = root ? QStringLiteral("Root") : ToQString(caption);
        const int top = at - TextHeight(font) / 2;
        // With the headstock right, captions are right-aligned to end where the strings begin;
        // otherwise they start after the strings end.
        const int left =
            geometry_.HeadstockRight() ? kCaptionEnd - TextWidth(font, text) : kCaptionStart;
        DrawTextAt(painter, left, top, text, kCaptionColour);
    }
}

void BigDiagramPainter::PaintChord(QPainter& painter, const TDAXChord& chord, bool fretNumber,
                                   bool captions) const {
    // Dots erase the grid under their boxes, and fingers go on top of dots and captions, so this
    // order keeps each layer visible.
    PaintGrid(painter, chord, fretNumber);
    PaintMarks(painter, chord);
    if (captions) {
        PaintCaptions(painter, chord);
    }
    PaintFingers(painter, chord);
}

void BigDiagramPainter::PaintChanges(QPainter& painter, const TDAXChord& before,
                                     const TDAXChord& after) const {
    ForEachCell([&](DiagramCell cell) {
        // What a cell shows: whether it is marked, whether it is a marked root, and its finger; an
        // unmarked cell shows the same whatever its finger.
        const auto drawn = [cell](const TDAXChord& chord) {
            const bool marked = MarkAt(chord, cell) != TDAXChord::kNoMark;
            return std::array<int, 3>{marked ? 1 : 0, marked && IsRootCell(chord, cell) ? 1 : 0,
                                      marked ? FingerAt(chord, cell) : 0};
        };
        // Only cells whose look differs are repainted; all captions are always redrawn.
        if (drawn(before) != drawn(after)) {
            PaintCell(painter, after, cell);
        }
    });
    PaintCaptions(painter, after);
}

// Builds a chord from the record after the first '?' in the name, at most 2000 characters; a name
// without '?' gives an empty record. The layout flags come from the name, with the user's settings
// where the name has none.
QImage DrawBigDiagram(std::string_view name, const DiagramSettings& user, int scale) {
    std::string_view record;
    if (const std::size_t query = name.find('?'); query != std::string_view::npos) {
        record = name.substr(query + 1, kMaxChordText);
    }
    TDAXChord chord;
    chord.FromText(record);
    const BigDiagramGeometry geometry(ParamFlag(name, "Vert", user.vertical).value,
                                      ParamFlag(name, "Lefty", user.leftHanded).value,
                                      ParamFlag(name, "HeadstockRight", user.headstockRight).value);
    // Captions are shown unless the name asks for none.
    const bool captions = !ParamFlag(name, "NoDegrees", false).value;
    // The fret number is shown only for the exact text "ShowFretNo=1" in the name.
    const bool fretNumber = name.find("ShowFretNo=1") != std::string_view::npos;

    QImage picture =
        NewPicture(geometry.Size().width(), geometry.Size().height(), QImage::Format_RGB32, scale);
    QPainter painter(&picture);
    BigDiagramPainter(geometry, scale).PaintChord(painter, chord, fretNumber, captions);
    // The painter is ended before the picture is returned, so that all drawing is finished on it.
    painter.end();
    return picture;
}

}  // namespace kelwise
