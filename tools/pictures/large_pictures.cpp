// The splash picture and the pictures of the course pages.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "drawing.h"

using namespace palette;

namespace {

// Distance of fret n from the nut on a neck of scale length `scale`.
double FretDistance(double scale, int n) {
    // Equal-tempered spacing: fret 12 lies at scale / 2 and fret 0 at the nut.
    return scale * (1 - std::pow(2.0, -n / 12.0));
}

// One fretted note of a chord shape; root notes are drawn as rounded squares.
struct Note {
    int string;  // 1 (high E) .. 6 (low E)
    int fret;
    int finger;
    bool root;
};

// The E-shape major barre chord with its barre on `fret`: roots on strings 6, 4 and 1.
std::vector<Note> EShapeMajor(int fret) {
    // For fret 5: strings 6, 2 and 1 lie under the barre at 5, string 3 is at 6, and strings 5 and
    // 4 are at 7, played with fingers 1, 2, 3 and 4.
    return {{6, fret, 1, true},      {5, fret + 2, 3, false}, {4, fret + 2, 4, true},
            {3, fret + 1, 2, false}, {2, fret, 1, false},     {1, fret, 1, true}};
}

// A note marker as the chord diagrams show it: a disc, or a rounded square for a root, with the
// finger number inside.
void DrawMarker(QPainter& p, QPointF centre, double size, const Note& note, QColor fill,
                QColor text) {
    // The outline is the fill darkened. The digit font is 72 % of the marker, truncated, so a
    // 15-pixel marker gets a 10-pixel font. The text box is moved half a pixel down.
    const QRectF box(centre.x() - size / 2, centre.y() - size / 2, size, size);
    p.setPen(QPen(fill.darker(160), 1));
    p.setBrush(fill);
    if (note.root) {
        p.drawRoundedRect(box, size * 0.22, size * 0.22);
    } else {
        p.drawEllipse(box);
    }
    p.setFont(Arial(static_cast<int>(size * 0.72), true));
    p.setPen(text);
    p.drawText(box.translated(0, 0.5), Qt::AlignCenter, QString::number(note.finger));
}

// The splash at `density` pixels a pixel of its 403 x 305 layout: the same drawing, finer.
QImage Splash(int density) {
    // The whole layout is drawn in 403 x 305 units; scaling the painter by density makes Splash(2)
    // an 806 x 610 picture of the same drawing.
    constexpr int kWidth = 403, kHeight = 305;
    QImage image = NewPicture(kWidth * density, kHeight * density, Qt::white);
    QPainter p(&image);
    p.scale(density, density);
    Smooth(p);
    const QRectF all(0, 0, kWidth, kHeight);

    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(0x0F, 0x1E, 0x36));
    sky.setColorAt(1, QColor(0x21, 0x3F, 0x66));
    p.fillRect(all, sky);
    // A translucent glow over the upper right of the sky, fading to nothing at radius 220.
    QRadialGradient glow(QPointF(300, 60), 220);
    glow.setColorAt(0, QColor(0x3E, 0x6E, 0xA8, 110));
    glow.setColorAt(1, QColor(0x3E, 0x6E, 0xA8, 0));
    p.fillRect(all, glow);

    // Title and subtitle.
    QFont title = Arial(62, true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, -1);
    p.setFont(title);
    // The shadow is drawn first, 3 units down and right, so the white title covers it.
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(31, 95, "Kelwise");
    p.setPen(Qt::white);
    p.drawText(28, 92, "Kelwise");
    p.fillRect(QRectF(31, 104, 76, 4), QColor(0xF2, 0xA5, 0x41));
    p.setFont(Arial(17));
    p.setPen(QColor(0xB4, 0xCB, 0xE8));
    p.drawText(31, 132, "Guitar chord course and practice");

    // A stretch of neck from the nut to the 9th fret.
    constexpr double kNut = 16, kTop = 150, kBottom = 248;
    // The scale length puts a fret at 9.4 at x = kWidth + 4 = 407, so fret 9 stays inside the
    // picture and the neck runs off its right edge.
    const double scale = (kWidth + 4 - kNut) / (1 - std::pow(2.0, -9.4 / 12.0));
    const auto fretX = [&](int n) { return kNut + FretDistance(scale, n); };
    // Strings keep 9 units from the board's edges: string 1 at 159, string 6 at 239, 16 apart.
    const auto stringY = [&](int s) { return kTop + 9 + (s - 1) * (kBottom - kTop - 18) / 5.0; };
    QLinearGradient wood(0, kTop, 0, kBottom);
    wood.setColorAt(0, QColor(0x5B, 0x37, 0x24));
    wood.setColorAt(0.5, QColor(0x46, 0x2A, 0x1B));
    wood.setColorAt(1, QColor(0x33, 0x1D, 0x12));
    p.fillRect(QRectF(0, kTop, kWidth, kBottom - kTop), wood);
    p.fillRect(QRectF(0, kTop - 2, kWidth, 2), QColor(0x1A, 0x10, 0x0A));
    p.fillRect(QRectF(0, kBottom, kWidth, 3), QColor(0x0B, 0x13, 0x22, 160));
    // Each dot sits midway between frets n - 1 and n, at the board's vertical centre, 199.
    for (const int n : {3, 5, 7, 9}) {
        const double x = (fretX(n - 1) + fretX(n)) / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE8, 0xE0, 0xD0, 200));
        p.drawEllipse(QPointF(x, (kTop + kBottom) / 2), 4.2, 4.2);
    }
    // The nut is painted over the board and under the frets and strings, which are drawn after it.
    p.fillRect(QRectF(kNut - 7, kTop, 7, kBottom - kTop), QColor(0xEF, 0xE6, 0xD2));
    for (int n = 1; n <= 9; ++n) {
        QLinearGradient wire(fretX(n) - 1.5, 0, fretX(n) + 1.5, 0);
        wire.setColorAt(0, QColor(0x8A, 0x8F, 0x96));
        wire.setColorAt(0.5, QColor(0xEE, 0xF1, 0xF4));
        wire.setColorAt(1, QColor(0x70, 0x75, 0x7C));
        p.fillRect(QRectF(fretX(n) - 1.5, kTop, 3, kBottom - kTop), wire);
    }
    for (int s = 1; s <= 6; ++s) {
        // Thickness grows from 0.8 for string 1 to 2.4 for string 6; a dark copy 1.2 units lower
        // is drawn first as its shadow.
        const double thickness = 0.8 + 0.32 * (s - 1);
        p.setPen(QPen(QColor(0, 0, 0, 110), thickness));
        p.drawLine(QPointF(0, stringY(s) + 1.2), QPointF(kWidth, stringY(s) + 1.2));
        p.setPen(QPen(QColor(0xE2, 0xDC, 0xCF), thickness));
        p.drawLine(QPointF(0, stringY(s)), QPointF(kWidth, stringY(s)));
    }

    // The A major barre shape at the 5th fret.
    const double barreX = (fretX(4) + fretX(5)) / 2 + 2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF2, 0xA5, 0x41, 120));
    p.drawRoundedRect(QRectF(barreX - 8, stringY(1) - 8, 16, stringY(6) - stringY(1) + 16), 8, 8);
    for (const Note& note : EShapeMajor(5)) {
        const double x = (fretX(note.fret - 1) + fretX(note.fret)) / 2 + 2;
        DrawMarker(p, QPointF(x, stringY(note.string)), 15, note, QColor(0xF2, 0xA5, 0x41),
                   QColor(0x2A, 0x1A, 0x05));
    }

    // A quiet band at the bottom for the version and the progress line.
    p.fillRect(QRectF(0, 262, kWidth, kHeight - 262), QColor(0x0B, 0x16, 0x29, 150));
    p.fillRect(QRectF(0, 262, kWidth, 1), QColor(0x3E, 0x6E, 0xA8, 120));
    return image;
}

// A horizontal neck as the course draws it: string 1 at the top, the nut on the left.
struct Neck {
    // x of the nut's right edge; the nut is filled from nutX - 5 to nutX.
    double nutX;
    // Frets are evenly spaced here, unlike the splash's tempered neck.
    double fretWidth;
    // y of string 1.
    double top;
    double stringGap;
    // Number of frets drawn; position dots appear only up to this count.
    int frets;

    double FretX(int n) const { return nutX + n * fretWidth; }
    // Centre of the field between FretX(fret - 1) and FretX(fret); fret 0 would fall half a field
    // left of the nut.
    double CentreX(int fret) const { return nutX + (fret - 0.5) * fretWidth; }
    double StringY(int s) const { return top + (s - 1) * stringGap; }
    double Bottom() const { return StringY(6); }

    void Draw(QPainter& p) const {
        // The board reaches 0.45 of a string gap beyond strings 1 and 6: with gap 20 it is 118
        // high.
        const QRectF board(nutX, top - stringGap * 0.45, frets * fretWidth,
                           5 * stringGap + stringGap * 0.9);
        QLinearGradient wood(0, board.top(), 0, board.bottom());
        wood.setColorAt(0, QColor(0xF1, 0xE3, 0xCB));
        wood.setColorAt(1, QColor(0xE2, 0xCD, 0xAA));
        p.fillRect(board, wood);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC9, 0xB0, 0x88));
        for (const int n : {3, 5, 7, 9}) {
            if (n <= frets) {
                p.drawEllipse(QPointF(CentreX(n), board.center().y()), 3.0, 3.0);
            }
        }
        // The octave fret carries two dots, between strings 2 and 3 and between 4 and 5.
        if (frets >= 12) {
            for (const double y : {StringY(2) + stringGap / 2, StringY(4) + stringGap / 2}) {
                p.drawEllipse(QPointF(CentreX(12), y), 3.0, 3.0);
            }
        }
        p.setPen(QPen(QColor(0x9A, 0x9E, 0xA4), 2));
        for (int n = 1; n <= frets; ++n) {
            p.drawLine(QPointF(FretX(n), board.top()), QPointF(FretX(n), board.bottom()));
        }
        p.fillRect(QRectF(nutX - 5, board.top(), 5, board.height()), kInk);
        for (int s = 1; s <= 6; ++s) {
            p.setPen(QPen(QColor(0x55, 0x5A, 0x62), 0.8 + 0.3 * (s - 1)));
            // Strings run 6 pixels past the last fret.
            p.drawLine(QPointF(nutX, StringY(s)), QPointF(FretX(frets) + 6, StringY(s)));
        }
    }

    void DrawFretNumbers(QPainter& p, double y) const {
        p.setFont(Arial(11));
        p.setPen(kSoftInk);
        for (int n = 1; n <= frets; ++n) {
            // Number n is centred in the field between frets n - 1 and n, in a 14-pixel band
            // starting at y.
            p.drawText(QRectF(FretX(n - 1), y, fretWidth, 14), Qt::AlignCenter, QString::number(n));
        }
    }
};

QImage StringsPicture() {
    QImage image = NewPicture(440, 178, Qt::white);
    QPainter p(&image);
    Smooth(p);
    // Strings lie at y 34 to 134, the fret numbers start at 148 and the "fret" label ends at 178,
    // the picture's height.
    const Neck neck{128, 60, 34, 20, 5};
    neck.Draw(p);
    p.setFont(Arial(11, true));
    p.setPen(kSoftInk);
    p.drawText(QRectF(4, 4, 40, 14), Qt::AlignCenter, "string");
    p.drawText(QRectF(44, 4, 70, 14), Qt::AlignCenter, "open note");
    p.drawText(QRectF(neck.nutX - 30, 4, 60, 14), Qt::AlignCenter, "nut");
    const char* names[] = {"E (high)", "B", "G", "D", "A", "E (low)"};
    for (int s = 1; s <= 6; ++s) {
        const QPointF centre(24, neck.StringY(s));
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(Qt::white);
        p.drawEllipse(centre, 8, 8);
        p.setFont(Arial(11, true));
        p.drawText(QRectF(centre.x() - 8, centre.y() - 8, 16, 16), Qt::AlignCenter,
                   QString::number(s));
        p.setFont(Arial(12));
        p.drawText(QRectF(44, neck.StringY(s) - 8, 70, 16), Qt::AlignCenter, names[s - 1]);
    }
    neck.DrawFretNumbers(p, neck.Bottom() + 14);
    p.setFont(Arial(11, true));
    p.setPen(kSoftInk);
    p.drawText(QRectF(neck.nutX, neck.Bottom() + 30, neck.frets * neck.fretWidth, 14),
               Qt::AlignCenter, "fret");
    return image;
}

QImage MovablePicture() {
    QImage image = NewPicture(460, 300, Qt::white);
    QPainter p(&image);
    Smooth(p);
    struct Strip {
        int fret;
        const char* caption;
    } strips[] = {{3, "G major: the shape with its barre at the 3rd fret"},
                  {5, "A major: the same shape two frets higher"}};
    double top = 22;
    for (const Strip& strip : strips) {
        // Each neck starts 24 below its caption. Its strings span top + 24 to top + 104 and its
        // fret numbers end at top + 126, before the next strip starts 138 lower. Nine frets hold
        // the shape at fret 5, which reaches fret 7.
        const Neck neck{26, 46, top + 24, 16, 9};
        p.setFont(Arial(12, true));
        p.setPen(kInk);
        p.drawText(QPointF(4, top + 4), strip.caption);
        neck.Draw(p);
        p.setPen(Qt::NoPen);
        // A translucent bar behind the markers stands for the barre.
        p.setBrush(QColor(0x2B, 0x2F, 0x36, 60));
        const double barreX = neck.CentreX(strip.fret);
        p.drawRoundedRect(
            QRectF(barreX - 7.5, neck.StringY(1) - 7.5, 15, neck.StringY(6) - neck.StringY(1) + 15),
            7.5, 7.5);
        for (const Note& note : EShapeMajor(strip.fret)) {
            // Roots are filled with ink and the other notes with blue, both with white digits.
            DrawMarker(p, QPointF(neck.CentreX(note.fret), neck.StringY(note.string)), 14, note,
                       note.root ? kInk : QColor(0x3E, 0x6E, 0xA8), Qt::white);
        }
        neck.DrawFretNumbers(p, neck.Bottom() + 8);
        top += 138;
    }
    return image;
}

// The natural notes on the three root strings (6, 5 and 4) from the open string to the 12th
// fret: where the roots of the movable shapes lie.
QImage RootsPicture() {
    QImage image = NewPicture(420, 180, Qt::white);
    QPainter p(&image);
    Smooth(p);
    p.setFont(Arial(11, true));
    p.setPen(kSoftInk);
    p.drawText(QRectF(0, 2, 420, 14), Qt::AlignCenter, "the natural notes on strings 6, 5 and 4");
    // Strings far enough apart that the note boxes on the 4th string leave the position dots,
    // which lie between the 3rd and the 4th string, in sight.
    const Neck neck{34, 31.5, 32, 24, 12};
    // Twelve frets of 31.5 end at 34 + 378 = 412, and the strings end 6 later, inside the
    // 420-pixel width.
    neck.Draw(p);
    constexpr int kNatural[12] = {1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1};  // from C
    const char* names[12] = {"C", "", "D", "", "E", "F", "", "G", "", "A", "", "B"};
    const QColor colours[] = {QColor(0x1F, 0x3B, 0x63), QColor(0x8A, 0x3B, 0x12),
                              QColor(0x2E, 0x6B, 0x30)};
    // Pitches modulo 12 index kNatural and names from C: 40 % 12 = 4 gives E for string 6, 45
    // gives A and 50 gives D.
    const int openPitch[] = {40, 45, 50};  // strings 6, 5, 4
    for (int k = 0; k < 3; ++k) {
        const int string = 6 - k;
        for (int fret = 0; fret <= 12; ++fret) {
            // On string 6, fret 1 gives 41 % 12 = 5, F; fret 2 gives 6, which is not natural and
            // is skipped. Fret 12 repeats the open string's letter.
            const int pc = (openPitch[k] + fret) % 12;
            if (!kNatural[pc]) {
                continue;
            }
            // An open string has no fret field, so its box sits at nutX - 17 = 17, left of the
            // nut, with a grey fill.
            const QPointF centre(fret == 0 ? neck.nutX - 17 : neck.CentreX(fret),
                                 neck.StringY(string));
            const QRectF box(centre.x() - 8, centre.y() - 8, 16, 16);
            p.setPen(QPen(colours[k], 1.4));
            p.setBrush(fret == 0 ? QColor(0xF4, 0xF4, 0xF4) : QColor(Qt::white));
            p.drawRoundedRect(box, 4, 4);
            p.setFont(Arial(12, true));
            p.setPen(colours[k]);
            p.drawText(box.translated(0, 0.5), Qt::AlignCenter, names[pc]);
        }
    }
    // Bottom is 152, so the numbers run from 164 to 178, inside the 180-pixel height.
    neck.DrawFretNumbers(p, neck.Bottom() + 12);
    return image;
}

}  // namespace

void DrawSplashPicture(Pictures& out) {
    // These names are the collection entry names that main checks against its list.
    out.push_back({"KEL_SPLASH.BMP", Splash(1)});
    // For screens of twice the density.
    out.push_back({"KEL_SPLASH@2x.BMP", Splash(2)});
}

void DrawCoursePictures(Pictures& out) {
    out.push_back({"STRINGS.BMP", StringsPicture()});
    out.push_back({"MOVABLE.BMP", MovablePicture()});
    out.push_back({"ROOTS.BMP", RootsPicture()});
}
