// The staff's seven symbols, as 1-bit pictures (black on white): the whole note, sharp, double
// sharp, natural and flat at the size of a staff with 9 pixels between its lines, and the
// treble and bass clefs. The staff places each symbol by its top-left corner, so every picture
// has its anchor at a fixed row: the note head's centre at row 4, the sharps' at row 12, the
// flat's bowl at row 17, the natural's centre at row 14, the treble clef's curl around its G line
// at row 38 and the bass clef's dot on its F line at row 9.
//
// The small symbols are drawn pixel by pixel, where a 1-bit picture leaves no room for
// smoothing; the clefs are drawn as strokes eight times larger and reduced.
#include <QPainterPath>
#include <array>
#include <cmath>

#include "drawing.h"

namespace {

// A 1-bit picture from rows of '#' (black) and anything else (white).
QImage FromRows(int width, int height, const std::vector<const char*>& rows, int firstRow) {
    QImage image(width, height, QImage::Format_Mono);
    image.setColor(0, qRgb(0, 0, 0));
    image.setColor(1, qRgb(255, 255, 255));
    image.fill(1);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int y = firstRow + static_cast<int>(r);
        for (int x = 0; rows[r][x] != '\0' && x < width; ++x) {
            if (rows[r][x] == '#' && y < height) {
                image.setPixel(x, y, 0);
            }
        }
    }
    return image;
}

// The rows are the pictures.
// clang-format off
QImage WholeNote() {
    return FromRows(13, 8, {
        "....#####....",
        "..####..####.",
        ".####....####",
        "####.....####",
        "####.....####",
        "####....####.",
        ".####..####..",
        "....#####....",
    }, 0);
}

QImage Sharp() {
    return FromRows(8, 24, {
        ".....#..",
        ".....#..",
        ".....#..",
        "..#..#..",
        "..#..#..",
        "..#..#..",
        "..#..###",
        "..######",
        "########",
        "######..",
        "###..#..",
        "..#..#..",
        "..#..#..",
        "..#..#..",
        "..#..###",
        "..######",
        "########",
        "######..",
        "###..#..",
        "..#..#..",
        "..#..#..",
        "..#.....",
        "..#.....",
        "..#.....",
    }, 0);
}

QImage DoubleSharp() {
    return FromRows(10, 24, {
        ".###..###.",
        ".###..###.",
        "..######..",
        "....##....",
        "..######..",
        ".###..###.",
        ".###..###.",
    }, 9);
}

QImage Natural() {
    return FromRows(6, 27, {
        "#.....",
        "#.....",
        "#.....",
        "#.....",
        "#.....",
        "#.....",
        "#.....",
        "#....#",
        "#...##",
        "#.####",
        "######",
        "####.#",
        "##...#",
        "#....#",
        "#....#",
        "#....#",
        "#...##",
        "#.####",
        "######",
        "####.#",
        "##...#",
        ".....#",
        ".....#",
        ".....#",
        ".....#",
        ".....#",
        ".....#",
    }, 0);
}

QImage Flat() {
    return FromRows(
        7, 24,
        {
            "#......", "#......", "#......", "#......", "#......", "#......", "#......", "#......",
            "#......", "#......", "#......", "#......", "#......", "#.###..", "##..##.", "#....##",
            "#....##", "#...##.", "#..##..", "#.##...", "###....", "##.....",
        },
        0);
}
// clang-format on

// Reduces a picture drawn `scale` times larger to 1 bit: a pixel is black when at least
// `threshold` of its area is ink.
QImage Reduce(const QImage& large, int scale, double threshold) {
    const int width = large.width() / scale;
    const int height = large.height() / scale;
    QImage image(width, height, QImage::Format_Mono);
    image.setColor(0, qRgb(0, 0, 0));
    image.setColor(1, qRgb(255, 255, 255));
    image.fill(1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double ink = 0;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    ink += qAlpha(large.pixel(x * scale + dx, y * scale + dy)) / 255.0;
                }
            }
            if (ink / (scale * scale) >= threshold) {
                image.setPixel(x, y, 0);
            }
        }
    }
    return image;
}

constexpr int kScale = 8;

// A painter on a picture `kScale` times the size, in the final picture's coordinates.
struct LargeCanvas {
    LargeCanvas(int width, int height)
        : image(NewPicture(width * kScale, height * kScale)), painter(&image) {
        Smooth(painter);
        painter.scale(kScale, kScale);
    }
    void Stroke(const QPainterPath& path, double width) {
        painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    void Dot(QPointF centre, double radius) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(centre, radius, radius);
    }
    QImage Done(double threshold) {
        painter.end();
        return Reduce(image, kScale, threshold);
    }
    QImage image;
    QPainter painter;
};

// A stroke along the cubic from `a` to `d` whose width goes from `w0` to `w1`, laid down as
// many short round-capped pieces.
void Swell(LargeCanvas& canvas, QPointF a, QPointF b, QPointF c, QPointF d, double w0, double w1) {
    constexpr int kPieces = 40;
    QPainterPath path(a);
    path.cubicTo(b, c, d);
    for (int i = 0; i < kPieces; ++i) {
        const double t0 = static_cast<double>(i) / kPieces;
        const double t1 = static_cast<double>(i + 1) / kPieces;
        const double t = (t0 + t1) / 2;
        // Thickest in the middle when the ends are thin, else a straight change.
        const double width = w0 + (w1 - w0) * t;
        QPainterPath piece(path.pointAtPercent(t0));
        piece.lineTo(path.pointAtPercent(t1));
        canvas.Stroke(piece, width);
    }
}

// The treble clef: the curl around the G line (row 38), the stem crossing it, the loop at the
// top and the hook with its ball below the staff. Staff lines lie at rows 11, 20, 29, 38, 47.
QImage Treble() {
    LargeCanvas canvas(23, 61);
    // The curl: from its centre out, round the G line, and up into the stem.
    Swell(canvas, {13.0, 41.5}, {10.0, 40.5}, {9.5, 36.0}, {12.5, 34.0}, 1.3, 1.6);
    Swell(canvas, {12.5, 34.0}, {16.5, 31.5}, {21.0, 35.0}, {20.5, 40.0}, 1.6, 2.2);
    Swell(canvas, {20.5, 40.0}, {20.0, 46.5}, {15.0, 49.0}, {11.0, 48.5}, 2.2, 1.6);
    Swell(canvas, {11.0, 48.5}, {5.0, 47.5}, {1.5, 43.0}, {2.5, 37.0}, 1.6, 3.2);
    Swell(canvas, {2.5, 37.0}, {3.5, 30.0}, {10.0, 25.5}, {14.0, 20.0}, 3.2, 2.6);
    // The loop at the top.
    Swell(canvas, {14.0, 20.0}, {18.0, 14.5}, {18.5, 7.0}, {16.5, 2.5}, 2.6, 1.6);
    Swell(canvas, {16.5, 2.5}, {15.0, -0.5}, {11.0, 1.0}, {10.5, 7.0}, 1.6, 1.6);
    // The stem, down through the curl to below the staff, and the hook.
    Swell(canvas, {10.5, 7.0}, {10.5, 20.0}, {12.5, 40.0}, {14.0, 54.0}, 1.6, 1.8);
    Swell(canvas, {14.0, 54.0}, {14.5, 59.5}, {9.0, 60.5}, {7.5, 57.5}, 1.8, 1.4);
    canvas.Dot({8.0, 56.5}, 2.6);
    return canvas.Done(0.42);
}

// The bass clef: the ball on the F line (row 9), the curve over it and down to the lower staff,
// and the two dots either side of the F line. Staff lines lie at rows 0, 9, 18, 27.
QImage Bass() {
    LargeCanvas canvas(25, 30);
    canvas.Dot({4.6, 9.4}, 3.3);
    Swell(canvas, {2.0, 8.0}, {2.0, 3.0}, {6.5, 0.8}, {10.5, 0.8}, 1.2, 1.6);
    Swell(canvas, {10.5, 0.8}, {16.0, 0.8}, {19.0, 5.0}, {18.5, 10.5}, 1.6, 3.4);
    Swell(canvas, {18.5, 10.5}, {18.0, 18.0}, {11.0, 24.5}, {2.0, 28.8}, 3.4, 1.0);
    canvas.Dot({22.8, 4.6}, 1.7);
    canvas.Dot({22.8, 13.6}, 1.7);
    return canvas.Done(0.45);
}

}  // namespace

void DrawStaffSymbols(Pictures& out) {
    out.push_back({"WHOLENOTE.BMP", WholeNote()});
    out.push_back({"DSHARP.BMP", DoubleSharp()});
    out.push_back({"SHARP.BMP", Sharp()});
    out.push_back({"NATURAL.BMP", Natural()});
    out.push_back({"FLAT.BMP", Flat()});
    out.push_back({"TREBLE.BMP", Treble()});
    out.push_back({"BASS.BMP", Bass()});
}
