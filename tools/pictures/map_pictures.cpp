// Pictures that explain the knowledge map: one cell enlarged with its parts named, the colour
// key of the skill levels, and a small excerpt of a map in progress.
#include "drawing.h"

using namespace palette;

namespace {

void Label(QPainter& p, int x, int y, const QString& title, const QString& detail) {
    p.setFont(Arial(12, true));
    p.setPen(kInk);
    p.drawText(x, y + 4, title);
    if (!detail.isEmpty()) {
        p.setFont(Arial(11));
        p.setPen(kSoftInk);
        p.drawText(x, y + 18, detail);
    }
}

void Leader(QPainter& p, QPointF from, QPointF to) {
    p.setPen(QPen(kSoftInk, 1));
    p.setBrush(kSoftInk);
    p.drawLine(from, to);
    p.drawEllipse(from, 2, 2);
}

QImage AnnotatedCell() {
    constexpr int kScale = 4, kLeft = 10, kTop = 10;
    // Finger training and reading at 3 and 2, ear-training at 4: the background is yellow.
    const QImage cell = MapCell(0, "334223343");
    QImage image = NewPicture(430, 196, Qt::white);
    QPainter p(&image);
    p.drawImage(QRect(kLeft, kTop, 35 * kScale, 35 * kScale), cell);
    p.setPen(QPen(kRule, 1));
    p.drawRect(kLeft - 1, kTop - 1, 35 * kScale + 1, 35 * kScale + 1);
    Smooth(p);
    const auto at = [&](double x, double y) {
        return QPointF(kLeft + x * kScale, kTop + y * kScale);
    };
    Leader(p, at(23, 4), QPointF(176, 26));
    Label(p, 182, 26, "first chord of the pair", "finger training, reading, ear-training");
    Leader(p, at(32, 17.5), QPointF(176, 80));
    Label(p, 182, 80, "the pair as a group", "the same three drills, both chords");
    Leader(p, at(23, 31), QPointF(176, 134));
    Label(p, 182, 134, "second chord of the pair", "finger training, reading, ear-training");
    Leader(p, at(9.5, 29.5), QPointF(kLeft + 9.5 * kScale, 166));
    Label(p, 20, 174, "chord numbers", "background: the weakest finger-training or reading level");
    return image;
}

struct Level {
    char level;
    const char* label;
};

QImage ColourKey() {
    const Level levels[] = {
        {'0', "not rated / due"}, {'1', "hard"}, {'2', "medium"}, {'3', "easy"}, {'4', "mastered"}};
    const QFont font = Arial(12);
    int width = 0;
    for (const Level& l : levels) {
        width += 14 + 5 + TextWidth(font, l.label) + 16;
    }
    QImage image = NewPicture(width - 14, 18, Qt::white);
    QPainter p(&image);
    int x = 0;
    for (const Level& l : levels) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::black);
        p.setBrush(LevelColour(l.level));
        p.drawRect(x, 2, 13, 13);
        Smooth(p);
        p.setFont(font);
        p.setPen(kInk);
        p.drawText(QRect(x + 19, 0, 200, 18), Qt::AlignLeft | Qt::AlignVCenter, l.label);
        x += 14 + 5 + TextWidth(font, l.label) + 16;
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
