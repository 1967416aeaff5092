// Pictures that explain the knowledge map: one cell enlarged with its parts named, the colour
// key of the skill levels, and a small excerpt of a map in progress.
#include "drawing.h"

using namespace palette;

namespace {

// A numbered callout: a small dark disc with a white digit, joined to the part it names.
void Callout(QPainter& p, QPointF from, QPointF disc, int number) {
    p.setPen(QPen(kSoftInk, 1));
    p.setBrush(kSoftInk);
    p.drawLine(from, disc);
    p.drawEllipse(from, 1.8, 1.8);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(disc, 8, 8);
    p.setFont(Arial(11, true));
    p.setPen(Qt::white);
    p.drawText(QRectF(disc.x() - 8, disc.y() - 8, 16, 16), Qt::AlignCenter,
               QString::number(number));
}

// One cell, three times its size, with its parts numbered for the help text: 1 first chord,
// 2 the pair, 3 second chord, 4 the chord numbers. Narrow enough for the map's own panel.
QImage AnnotatedCell() {
    constexpr int kScale = 3, kLeft = 26, kTop = 6;
    // Finger training and reading at 3 and 2, ear-training at 4: the background is yellow.
    const QImage cell = MapCell(0, "334223343");
    QImage image = NewPicture(180, 118, Qt::white);
    QPainter p(&image);
    p.drawImage(QRect(kLeft, kTop, 35 * kScale, 35 * kScale), cell);
    p.setPen(QPen(kRule, 1));
    p.drawRect(kLeft - 1, kTop - 1, 35 * kScale + 1, 35 * kScale + 1);
    Smooth(p);
    const auto at = [&](double x, double y) {
        return QPointF(kLeft + x * kScale, kTop + y * kScale);
    };
    Callout(p, at(23, 4), QPointF(166, at(0, 4).y()), 1);
    Callout(p, at(32, 17.5), QPointF(166, at(0, 17.5).y()), 2);
    Callout(p, at(23, 31), QPointF(166, at(0, 31).y()), 3);
    Callout(p, at(7, 25), QPointF(11, at(0, 25).y()), 4);
    return image;
}

struct Level {
    char level;
    const char* label;
};

QImage ColourKey() {
    const Level levels[] = {
        {'0', "not rated / due"}, {'1', "hard"}, {'2', "medium"}, {'3', "easy"}, {'4', "mastered"}};
    constexpr int kRow = 18;
    QImage image = NewPicture(120, 5 * kRow, Qt::white);
    QPainter p(&image);
    for (int i = 0; i < 5; ++i) {
        const int y = i * kRow;
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::black);
        p.setBrush(LevelColour(levels[i].level));
        p.drawRect(1, y + 2, 13, 13);
        Smooth(p);
        p.setFont(Arial(12));
        p.setPen(kInk);
        p.drawText(QRect(21, y, 100, kRow), Qt::AlignLeft | Qt::AlignVCenter, levels[i].label);
    }
    return image;
}

// The first two rows of a map some weeks into the course.
QImage MapExcerpt() {
    const char* skills[10] = {"444444444", "443444443", "333343333", "332332232", "221221111",
                              "221110100", "110100000", "",          "000000000", ""};
    QImage image = NewPicture(5 * 36 + 1, 2 * 36 + 1, kSilver);
    QPainter p(&image);
    for (int g = 0; g < 10; ++g) {
        p.drawImage(1 + (g % 5) * 36, 1 + (g / 5) * 36, MapCell(g, skills[g]));
    }
    return image;
}

}  // namespace

void DrawMapPictures(Pictures& out) {
    out.push_back({"MAPCELL.BMP", AnnotatedCell()});
    out.push_back({"MAPKEY.BMP", ColourKey()});
    out.push_back({"MAPDEMO.BMP", MapExcerpt()});
}
