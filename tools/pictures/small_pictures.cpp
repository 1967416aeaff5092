// The small pictures of the main window's collection: fret-position digits, the group brace,
// the navigation spacer, star, repeat sign, trash can, the mastered skill icon, and the groove
// grid's stroke notation with the four example strum patterns of the pattern help.
#include <QPainterPath>
#include <QPolygonF>

#include "drawing.h"

using namespace palette;

namespace {

// "A7.BMP" and the like. Built by appending: GCC 12 warns falsely (-Wrestrict) about a literal
// joined to a temporary string.
std::string DigitPictureName(char kind, int n) {
    std::string name(1, kind);
    name += std::to_string(n);
    name += ".BMP";
    return name;
}

}  // namespace

void DrawDigitPictures(Pictures& out) {
    for (int n = 0; n <= 12; ++n) {
        const QString text = QString::number(n);
        QFont font = Arial(n >= 10 ? 11 : 13, true);

        // A: the plain position number.
        QImage plain = NewPicture(18, 18);
        {
            QPainter p(&plain);
            Smooth(p);
            p.setFont(font);
            p.setPen(kInk);
            p.drawText(plain.rect(), Qt::AlignCenter, text);
        }
        out.push_back({DigitPictureName('A', n), plain});

        // B: the same number on a red badge.
        QImage badge = NewPicture(18, 18);
        {
            QPainter p(&badge);
            Smooth(p);
            p.setPen(QPen(kBadge.darker(130), 1));
            p.setBrush(kBadge);
            p.drawEllipse(QRectF(0.5, 0.5, 17, 17));
            QFont small = font;
            if (n >= 10) {
                small.setPixelSize(10);
                small.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
            }
            p.setFont(small);
            p.setPen(Qt::white);
            p.drawText(badge.rect(), Qt::AlignCenter, text);
        }
        out.push_back({DigitPictureName('B', n), badge});
    }
}

namespace {

// A right-hand curly brace filling the picture; the page stretches it to the group's height.
QImage Brace() {
    constexpr int kWidth = 10;
    constexpr int kHeight = 320;
    QImage image = NewPicture(kWidth, kHeight);
    QPainter p(&image);
    Smooth(p);
    const double mid = kHeight / 2.0;
    QPainterPath path;
    path.moveTo(1, 1.5);
    path.cubicTo(4.5, 1.5, 5, 6, 5, 14);
    path.lineTo(5, mid - 12);
    path.cubicTo(5, mid - 4, 6.5, mid - 1, 9, mid);
    path.cubicTo(6.5, mid + 1, 5, mid + 4, 5, mid + 12);
    path.lineTo(5, kHeight - 14);
    path.cubicTo(5, kHeight - 6, 4.5, kHeight - 1.5, 1, kHeight - 1.5);
    p.setPen(QPen(kSoftInk, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    return image;
}

QImage Star() {
    QImage image = NewPicture(16, 16);
    QPainter p(&image);
    Smooth(p);
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 7.4 : 3.1;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(8 + radius * std::cos(angle), 8.6 + radius * std::sin(angle));
    }
    QLinearGradient fill(0, 1, 0, 15);
    fill.setColorAt(0, kGold.lighter(125));
    fill.setColorAt(1, kGold);
    p.setBrush(fill);
    p.setPen(QPen(kGoldEdge, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolygon(star);
    return image;
}

// The end-repeat sign of written music: two dots, a thin and a thick bar line.
QImage RepeatSign() {
    QImage image = NewPicture(16, 16);
    QPainter p(&image);
    Smooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(4, 5.5), 1.6, 1.6);
    p.drawEllipse(QPointF(4, 10.5), 1.6, 1.6);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(8, 1, 1, 14, kInk);
    p.fillRect(11, 1, 3, 14, kInk);
    return image;
}

QImage TrashCan() {
    QImage image = NewPicture(16, 16);
    QPainter p(&image);
    Smooth(p);
    const QColor metal(0x5A, 0x63, 0x70);
    p.setPen(QPen(metal, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Handle and lid.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6, 0.8, 4, 2.4), 0.8, 0.8);
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(1.5, 3, 13, 1.8), 0.6, 0.6);
    // Tapered can with three ribs.
    QPolygonF can;
    can << QPointF(3, 5.5) << QPointF(13, 5.5) << QPointF(12, 15) << QPointF(4, 15);
    QLinearGradient body(3, 0, 13, 0);
    body.setColorAt(0, QColor(0xE4, 0xE8, 0xEE));
    body.setColorAt(1, QColor(0xB8, 0xC0, 0xCA));
    p.setBrush(body);
    p.drawPolygon(can);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const int x : {6, 8, 10}) {
        p.fillRect(x, 7, 1, 6, metal);
    }
    return image;
}

// The skill icon of a mastered drill: the program draws the other levels itself.
QImage MasteredSkill() {
    QImage image = NewPicture(11, 11, Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, 11, 11, kSilver);
    p.fillRect(1, 1, 9, 9, QColor(0, 0, 255));
    const int tick[][2] = {{2, 5}, {3, 6}, {4, 7}, {5, 6}, {6, 5}, {7, 4}, {8, 3}};
    for (const auto& [x, y] : tick) {
        p.fillRect(x, y, 1, 2, Qt::white);
    }
    return image;
}

}  // namespace

void DrawSymbolPictures(Pictures& out) {
    out.push_back({"braces.bmp", Brace()});
    out.push_back({"blank4.bmp", NewPicture(4, 4)});
    out.push_back({"STAR.BMP", Star()});
    out.push_back({"REPEAT.BMP", RepeatSign()});
    out.push_back({"TRASH.BMP", TrashCan()});
    out.push_back({"ChordSkill4", MasteredSkill()});
}

namespace {

enum class Stroke { kNone, kHit, kDown, kUp, kRelease };

// One cell of the groove grid at twice its size on screen: a strike is a filled box, strums
// are arrows (down with a blue outline), a release a triangle in the lower-left half.
void DrawStroke(QPainter& p, const QRectF& box, Stroke stroke) {
    p.save();
    p.setPen(Qt::NoPen);
    const double l = box.left(), t = box.top(), w = box.width(), h = box.height();
    switch (stroke) {
        case Stroke::kNone:
            break;
        case Stroke::kHit:
            p.setBrush(kNavy);
            p.drawRect(box.adjusted(w * 0.2, h * 0.2, -w * 0.2, -h * 0.2));
            break;
        case Stroke::kDown:
        case Stroke::kUp: {
            const bool down = stroke == Stroke::kDown;
            const double cx = l + w / 2;
            const double tip = down ? t + h * 0.88 : t + h * 0.12;
            const double tail = down ? t + h * 0.12 : t + h * 0.88;
            const double headBase = down ? tip - h * 0.38 : tip + h * 0.38;
            QPolygonF arrow;
            arrow << QPointF(cx - w * 0.11, tail) << QPointF(cx + w * 0.11, tail)
                  << QPointF(cx + w * 0.11, headBase) << QPointF(cx + w * 0.33, headBase)
                  << QPointF(cx, tip) << QPointF(cx - w * 0.33, headBase)
                  << QPointF(cx - w * 0.11, headBase);
            p.setBrush(kNavy);
            if (down) {
                p.setPen(QPen(kBlue, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            }
            p.drawPolygon(arrow);
            break;
        }
        case Stroke::kRelease: {
            QPolygonF triangle;
            triangle << QPointF(l + w * 0.15, t + h * 0.15) << QPointF(l + w * 0.15, t + h * 0.85)
                     << QPointF(l + w * 0.85, t + h * 0.85);
            p.setBrush(kNavy);
            p.drawPolygon(triangle);
            break;
        }
    }
    p.restore();
}

QImage StrokeCell(Stroke stroke) {
    QImage image = NewPicture(20, 20, Qt::white);
    QPainter p(&image);
    Smooth(p);
    p.setPen(QPen(kRule, 1));
    p.drawRect(QRectF(0.5, 0.5, 19, 19));
    DrawStroke(p, QRectF(1, 1, 18, 18), stroke);
    return image;
}

// How a click walks a cell of the strum row: empty, down, up, release, empty.
QImage StrokeCycle() {
    const Stroke steps[] = {Stroke::kNone, Stroke::kDown, Stroke::kUp, Stroke::kRelease,
                            Stroke::kNone};
    constexpr int kCell = 20, kGap = 16;
    QImage image = NewPicture(5 * kCell + 4 * kGap, kCell, Qt::white);
    QPainter p(&image);
    Smooth(p);
    for (int i = 0; i < 5; ++i) {
        const double x = i * (kCell + kGap);
        p.setPen(QPen(kRule, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(x + 0.5, 0.5, kCell - 1, kCell - 1));
        DrawStroke(p, QRectF(x + 1, 1, kCell - 2, kCell - 2), steps[i]);
        if (i < 4) {
            const double ax = x + kCell + 3, ay = kCell / 2.0;
            p.setPen(QPen(kSoftInk, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(ax, ay), QPointF(ax + kGap - 6, ay));
            p.drawLine(QPointF(ax + kGap - 9, ay - 3), QPointF(ax + kGap - 6, ay));
            p.drawLine(QPointF(ax + kGap - 9, ay + 3), QPointF(ax + kGap - 6, ay));
        }
    }
    return image;
}

}  // namespace

void DrawStrokePictures(Pictures& out) {
    out.push_back({"STROKE_HIT.BMP", StrokeCell(Stroke::kHit)});
    out.push_back({"STROKE_DOWN.BMP", StrokeCell(Stroke::kDown)});
    out.push_back({"STROKE_UP.BMP", StrokeCell(Stroke::kUp)});
    out.push_back({"STROKE_RELEASE.BMP", StrokeCell(Stroke::kRelease)});
    out.push_back({"STROKE_CYCLE.BMP", StrokeCycle()});
}

namespace {

struct StrumPattern {
    const char* name;   // picture name
    const char* metre;  // as the pattern selector writes it
    int beats;
    int beatDiv;
    const char* strokes;  // one letter a column: D down, U up, R release, . nothing
};

// Four common strums, one for each metre of the pattern selector.
constexpr StrumPattern kStrums[] = {
    {"STRUM44.BMP", "4/4", 4, 4, "D...D.U...U.D.U."},
    {"STRUM34.BMP", "3/4", 3, 4, "D...D.U.D.U."},
    {"STRUM24.BMP", "2/4", 2, 4, "D...D.UR"},
    {"STRUM68.BMP", "6/8", 2, 3, "D.UDUU"},
};

QImage StrumPicture(const StrumPattern& strum) {
    constexpr int kLabel = 40, kCell = 16, kHeader = 16, kRow = 20;
    const int columns = strum.beats * strum.beatDiv;
    QImage image = NewPicture(kLabel + columns * kCell + 1, kHeader + kRow + 1, Qt::white);
    QPainter p(&image);
    Smooth(p);
    p.setFont(Arial(13, true));
    p.setPen(kInk);
    p.drawText(QRect(0, kHeader, kLabel - 6, kRow), Qt::AlignRight | Qt::AlignVCenter, strum.metre);
    // Counting syllables over the columns: beat numbers, and "e + a" or "+ a" between.
    const char* between4[] = {"", "e", "+", "a"};
    for (int c = 0; c < columns; ++c) {
        const int x = kLabel + c * kCell;
        const int sub = c % strum.beatDiv;
        QString count;
        if (strum.beatDiv == 3) {
            count = QString::number(c + 1);  // 6/8 is counted in eighths
        } else {
            count = sub == 0 ? QString::number(c / strum.beatDiv + 1) : between4[sub];
        }
        const bool onBeat = sub == 0;
        p.setFont(Arial(11, onBeat));
        p.setPen(onBeat ? kInk : kSoftInk);
        p.drawText(QRect(x, 0, kCell, kHeader), Qt::AlignCenter, count);
        if (onBeat) {
            p.fillRect(QRect(x + 1, kHeader + 1, kCell - 1, kRow - 1), kBeatShade);
        }
        Stroke stroke = Stroke::kNone;
        switch (strum.strokes[c]) {
            case 'D':
                stroke = Stroke::kDown;
                break;
            case 'U':
                stroke = Stroke::kUp;
                break;
            case 'R':
                stroke = Stroke::kRelease;
                break;
            default:
                break;
        }
        DrawStroke(p, QRectF(x + 1, kHeader + 1, kCell - 1, kRow - 1), stroke);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);
    for (int c = 0; c <= columns; ++c) {
        const int x = kLabel + c * kCell;
        p.drawLine(x, kHeader, x, kHeader + kRow);
    }
    p.drawLine(kLabel, kHeader, kLabel + columns * kCell, kHeader);
    p.drawLine(kLabel, kHeader + kRow, kLabel + columns * kCell, kHeader + kRow);
    return image;
}

}  // namespace

void DrawStrumPictures(Pictures& out) {
    for (const StrumPattern& strum : kStrums) {
        out.push_back({strum.name, StrumPicture(strum)});
    }
}
