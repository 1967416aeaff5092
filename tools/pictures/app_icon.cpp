/*
 * Draws the application's icon: a rounded dark board carrying a chord diagram of light nut, frets
 * and strings, with gold finger dots. It is produced both as a raster image of any size and as SVG
 * text. Every position comes from a Motif in 256-unit canvas coordinates through StringX, FretY
 * and FingerCentre. The raster path multiplies by size / 256 and snaps the lines to whole pixels,
 * while the SVG keeps canvas units under a 256 viewBox. Below 32 pixels the raster uses the
 * coarser four-string motif and drops the margin.
 */
#include "app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "drawing.h"

namespace {

// Every length is in units of a 256 x 256 canvas.
constexpr double kCanvas = 256;
constexpr double kCorner = 44;
constexpr double kMargin = 12;

const QColor kBoard{0x24, 0x3B, 0x5E};
const QColor kLine{0xF4, 0xEA, 0xD5};

struct Finger {
    int string;  // 0 = the leftmost string drawn
    int fret;    // 1 = the first fret space below the nut
};

struct Motif {
    int strings;
    int frets;
    double left, right;  // the outer strings
    double nutTop, nutHeight, fretSpacing;
    double stringWidth, fretWidth;
    double fingerRadius;
    std::vector<Finger> fingers;
};

// The full diagram: six strings, four frets, a C major shape moved up.
Motif FullMotif() {
    // Strings sit 28 units apart (58 to 198 over five gaps), and frets lie at 96, 136, 176 and
    // 216. The dot {1, 3} lands at (86, 156).
    return {6, 4, 58, 198, 40, 16, 40, 6, 6, 15, {{1, 3}, {2, 2}, {4, 1}}};
}

// For 16 and 24 pixels: four strings, three frets, thicker lines.
Motif SmallMotif() {
    // At 16 pixels the scale is 1/16, so the 14-unit lines still round to one pixel.
    return {4, 3, 64, 192, 29, 24, 58, 14, 14, 24, {{1, 2}, {2, 1}, {3, 3}}};
}

double StringX(const Motif& m, int string) {
    // Requires at least two strings, because the span is divided into strings - 1 gaps.
    return m.left + (m.right - m.left) * string / (m.strings - 1);
}

double FretY(const Motif& m, int fret) {
    // Fret 0 is the nut's lower edge, and fret n lies n spacings below it.
    return m.nutTop + m.nutHeight + m.fretSpacing * fret;
}

double Bottom(const Motif& m) {
    return FretY(m, m.frets);
}

QPointF FingerCentre(const Motif& m, const Finger& f) {
    // The dot sits halfway up its fret space, between fret - 1 and fret.
    return {StringX(m, f.string), FretY(m, f.fret) - m.fretSpacing / 2};
}

// A bar on whole pixels: its start rounded, its thickness at least one pixel.
QRect PixelBar(double start, double thickness, double scale) {
    const int from = static_cast<int>(std::lround(start * scale));
    // For example, thickness 6 at size 32 (scale 0.125) gives 0.75, which rounds to 1.
    const int size = std::max(1, static_cast<int>(std::lround(thickness * scale)));
    // Only x and width carry data: the rounded start and the size, which callers reuse as a row or
    // a column.
    return {from, 0, size, 0};
}

void FillHorizontal(QPainter& p, double left, double right, double top, double height, double scale,
                    const QColor& colour) {
    const QRect bar = PixelBar(top, height, scale);
    const int x0 = static_cast<int>(std::lround(left * scale));
    const int x1 = static_cast<int>(std::lround(right * scale));
    p.fillRect(QRect(x0, bar.x(), std::max(1, x1 - x0), bar.width()), colour);
}

void FillVertical(QPainter& p, double x, double width, double top, double bottom, double scale,
                  const QColor& colour) {
    const QRect bar = PixelBar(x - width / 2, width, scale);
    const int y0 = static_cast<int>(std::lround(top * scale));
    const int y1 = static_cast<int>(std::lround(bottom * scale));
    p.fillRect(QRect(bar.x(), y0, bar.width(), std::max(1, y1 - y0)), colour);
}

std::string Number(double value) {
    // Uses default stream formatting: whole values print without a decimal point, others with up
    // to six significant digits.
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string Hex(const QColor& colour) {
    return colour.name(QColor::HexRgb).toStdString();
}

}  // namespace

QImage DrawAppIcon(int size) {
    const bool small = size < 32;
    const Motif m = small ? SmallMotif() : FullMotif();
    const double scale = size / kCanvas;
    QImage image = NewPicture(size, size);
    QPainter p(&image);
    Smooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(kBoard);
    // Small icons fill the whole square; otherwise a 12-unit margin leaves a 232-unit board.
    const double margin = small ? 0 : kMargin;
    const double side = (kCanvas - 2 * margin) * scale;
    p.drawRoundedRect(QRectF(margin * scale, margin * scale, side, side), kCorner * scale,
                      kCorner * scale);

    // Lines on whole pixels, so that they stay sharp at every size.
    const double half = m.stringWidth / 2;
    // The horizontal bars reach half a string width past the outer strings, so their ends line up
    // with the strings' outer edges.
    FillHorizontal(p, m.left - half, m.right + half, m.nutTop, m.nutHeight, scale, kLine);
    for (int fret = 1; fret <= m.frets; ++fret) {
        FillHorizontal(p, m.left - half, m.right + half, FretY(m, fret) - m.fretWidth / 2,
                       m.fretWidth, scale, kLine);
    }
    for (int string = 0; string < m.strings; ++string) {
        // Strings run from the top of the nut to the lower edge of the last fret: 216 + 3 = 219
        // units in the full motif.
        FillVertical(p, StringX(m, string), m.stringWidth, m.nutTop, Bottom(m) + m.fretWidth / 2,
                     scale, kLine);
    }
    p.setBrush(palette::kGold);
    for (const Finger& finger : m.fingers) {
        const QPointF centre = FingerCentre(m, finger);
        const double r = m.fingerRadius * scale;
        p.drawEllipse(QPointF(centre.x() * scale, centre.y() * scale), r, r);
    }
    p.end();
    return image;
}

std::string AppIconSvg() {
    // The SVG always uses the full motif and the margin, in exact canvas units with no pixel
    // rounding.
    const Motif m = FullMotif();
    const std::string line = Hex(kLine);
    const double half = m.stringWidth / 2;
    // 146 units, from the left string's outer edge to the right string's, the same span as the
    // raster bars.
    const double width = m.right - m.left + m.stringWidth;
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
           "viewBox=\"0 0 256 256\">\n"
        << "  <rect x=\"" << Number(kMargin) << "\" y=\"" << Number(kMargin) << "\" width=\""
        << Number(kCanvas - 2 * kMargin) << "\" height=\"" << Number(kCanvas - 2 * kMargin)
        << "\" rx=\"" << Number(kCorner) << "\" fill=\"" << Hex(kBoard) << "\"/>\n";
    const auto bar = [&](double x, double y, double w, double h) {
        svg << "  <rect x=\"" << Number(x) << "\" y=\"" << Number(y) << "\" width=\"" << Number(w)
            << "\" height=\"" << Number(h) << "\" fill=\"" << line << "\"/>\n";
    };
    bar(m.left - half, m.nutTop, width, m.nutHeight);
    for (int fret = 1; fret <= m.frets; ++fret) {
        bar(m.left - half, FretY(m, fret) - m.fretWidth / 2, width, m.fretWidth);
    }
    for (int string = 0; string < m.strings; ++string) {
        bar(StringX(m, string) - half, m.nutTop, m.stringWidth,
            Bottom(m) + m.fretWidth / 2 - m.nutTop);
    }
    for (const Finger& finger : m.fingers) {
        const QPointF centre = FingerCentre(m, finger);
        svg << "  <circle cx=\"" << Number(centre.x()) << "\" cy=\"" << Number(centre.y())
            << "\" r=\"" << Number(m.fingerRadius) << "\" fill=\"" << Hex(palette::kGold)
            << "\"/>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}
