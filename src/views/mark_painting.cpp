/*
 * Draws single fretboard marks into a screen QImage and reports the logical rectangle each one
 * covered. PaintNoteMark turns an enumerated mark into a NoteMarkStyle and draws it by its look.
 * PaintPackedMark unpacks a 32-bit word into shape, colours and label, and PaintInvertedRing flips
 * pixels directly. Drawing goes through TargetPainter, which shifts by the target origin and clips
 * to the target clip; each branch calls Limit with the area it will return, so erasing that area
 * removes the whole mark.
 */
#include "views/mark_painting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "base/numbers.h"
#include "base/qt_colour.h"
#include "music/mark_descriptor.h"
#include "views/note_mark.h"
#include "views/palette.h"

namespace kelwise {

namespace {

constexpr int kLabelPixelSize = 11;  // 8 point on a 96 dpi screen

QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// QRect's right() and bottom() are the last pixel, while Rect's are one past it: QRect(2, 3, 4, 5)
// has right() 5, which gives right 6.
Rect FromQRect(const QRect& r) {
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

// The pixels a path drawn with a pen of `penWidth` may touch, antialiasing included.
Rect Bounds(const QPainterPath& path, int penWidth) {
    // Grows by a whole pen width on each side, then floor, and ceil plus one, cover partly touched
    // pixels. A box from 10.5 to 20.5 with pen 1 gives left 9 and right 23.
    const QRectF f = path.boundingRect().adjusted(-penWidth, -penWidth, penWidth, penWidth);
    return {static_cast<int>(std::floor(f.left())), static_cast<int>(std::floor(f.top())),
            static_cast<int>(std::ceil(f.right())) + 1,
            static_cast<int>(std::ceil(f.bottom())) + 1};
}

// Physical pixels per logical pixel of a picture drawn for a dense screen.
int RatioOf(const QImage& image) {
    // Rounds to the nearest whole ratio and is at least 1: 1.5 gives 2, 1.25 gives 1.
    return std::max(1, static_cast<int>(std::lround(image.devicePixelRatio())));
}

Rect Shifted(Rect r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// A painter on the screen picture, clipped when the target says so.
class TargetPainter : public QPainter {
  public:
    explicit TargetPainter(const MarkTarget& t) : QPainter(t.screen), outer_(t.clip) {
        setRenderHint(QPainter::Antialiasing);
        setRenderHint(QPainter::TextAntialiasing);
        translate(-t.origin);
        if (outer_ != nullptr) {
            setClipRect(ToQRect(*outer_));
        }
    }
    // From here on nothing is drawn outside `area`, so that erasing the area that a mark reports
    // always takes all of it away. Returns the area.
    Rect Limit(const Rect& area) {
        // setClipRect replaces the clip, so the target's clip is intersected by hand to keep
        // drawing inside it. The unclipped area is still returned as the mark's extent.
        limit_ = outer_ != nullptr ? area.Intersected(*outer_) : area;
        setClipRect(ToQRect(limit_));
        return area;
    }
    const Rect& Limited() const { return limit_; }

  private:
    const Rect* outer_;
    Rect limit_;
};

// The shape inside r, the stroke kept inside as well.
QPainterPath ShapePath(int shape, const Rect& r, int outlineWidth, int corner) {
    // The path is inset by half the outline so the centred stroke ends at r's edges: r 20 wide
    // with outline 2 gives a path starting at left + 1 that is 18 wide.
    const double inset = outlineWidth / 2.0;
    const QRectF f(r.left + inset, r.top + inset, r.Width() - outlineWidth,
                   r.Height() - outlineWidth);
    QPainterPath path;
    // Shape 1 is a rectangle, 2 a rounded rectangle with radius corner / 2, and any other value an
    // ellipse.
    switch (shape) {
        case 1:
            path.addRect(f);
            break;
        case 2:
            path.addRoundedRect(f, corner / 2.0, corner / 2.0);
            break;
        default:
            path.addEllipse(f);
            break;
    }
    return path;
}

void DrawPath(QPainter& qp, const QPainterPath& path, bool filled, Colour fill, Colour outline,
              int outlineWidth) {
    qp.setPen(QPen(ToQColor(outline), outlineWidth));
    qp.setBrush(filled ? QBrush(ToQColor(fill)) : QBrush(Qt::NoBrush));
    qp.drawPath(path);
}

// An X of two bars, `size` across, centred on (cx, cy).
QPainterPath CrossPath(double cx, double cy, double size, double bar) {
    QPainterPath one;
    // One bar 1.36 × size long and bar thick, centred on the origin. Rotated by 45 degrees, its
    // ends reach about 0.48 × size from the centre along each axis.
    one.addRect(QRectF(-size * 0.68, -bar / 2, size * 1.36, bar));
    QPainterPath cross = QTransform().rotate(45).map(one).united(QTransform().rotate(-45).map(one));
    // simplified() removes the edges where the two bars overlap, so the outline traces only the
    // outer border of the cross.
    return QTransform::fromTranslate(cx, cy).map(cross.simplified());
}

QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// Where `text` centred in r will show, with a pixel for antialiasing.
Rect LabelBox(const Rect& r, const std::string& text, const QFont& font) {
    // Empty text gives an empty Rect. Otherwise the box is where the centred text falls, which can
    // reach past r when the text is wider than r.
    if (text.empty()) {
        return {};
    }
    return FromQRect(QFontMetrics(font).boundingRect(ToQRect(r), Qt::AlignCenter, ToQString(text)))
        .Grown(1);
}

void DrawLabel(QPainter& qp, const Rect& r, const std::string& text, const QFont& font,
               Colour colour) {
    if (text.empty()) {
        return;
    }
    qp.setFont(font);
    qp.setPen(ToQColor(colour));
    qp.drawText(ToQRect(r), Qt::AlignCenter, ToQString(text));
}

int TextWidth(const QFont& font, std::string_view text) {
    return QFontMetrics(font).horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

// Blends every covered pixel of a shape drawn in `scratch` (placed at the logical `origin`) with
// the board. The scratch picture has the screen's density; pixels are addressed physically.
void BlendTranslucent(const MarkTarget& t, const QImage& scratch, QPoint origin, double amount) {
    // The scratch pixel (x, y) lands on screen pixel origin × ratio plus (x, y). Rows and columns
    // beyond either picture are skipped, and the clip is tested in logical pixels by dividing by
    // the ratio.
    QImage& screen = *t.screen;
    const QImage& board = *t.board;
    const int ratio = RatioOf(screen);
    for (int y = 0; y < scratch.height(); ++y) {
        const int sy = origin.y() * ratio + y;
        if (sy < 0 || sy >= screen.height() || sy >= board.height()) {
            continue;
        }
        const auto* src = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        const auto* under = reinterpret_cast<const QRgb*>(board.constScanLine(sy));
        auto* dst = reinterpret_cast<QRgb*>(screen.scanLine(sy));
        for (int x = 0; x < scratch.width(); ++x) {
            const int sx = origin.x() * ratio + x;
            const int alpha = qAlpha(src[x]);
            if (alpha == 0 || sx < 0 || sx >= screen.width() || sx >= board.width() ||
                (t.clip != nullptr && !t.clip->Contains(sx / ratio, sy / ratio))) {
                continue;
            }
            // The scratch image is premultiplied, so its colour is unpremultiplied before mixing.
            const QRgb c = qUnpremultiply(src[x]);
            // Each pixel is mixed with the board pixel, not with the current screen pixel, so
            // painting the same mark again gives the same result. Amount 0.5, alpha 255 and red
            // 200 over board red 100 give 150.
            const double a = amount * alpha / 255.0;
            const QRgb b = under[sx];
            dst[sx] = qRgb(static_cast<int>(std::lround(a * qRed(c) + (1 - a) * qRed(b))),
                           static_cast<int>(std::lround(a * qGreen(c) + (1 - a) * qGreen(b))),
                           static_cast<int>(std::lround(a * qBlue(c) + (1 - a) * qBlue(b))));
        }
    }
}

Colour Inverted(Colour c) {
    // Each channel is mirrored: yellow (255, 255, 0) becomes (0, 0, 255).
    return MakeColour(255 - c.Red(), 255 - c.Green(), 255 - c.Blue());
}

// Pixel size of packed labels: about half the mark, smaller when the text would not fit.
QFont PackedFont(int markSize, int fontStyle, std::string_view text) {
    // fontStyle 1 is bold, 2 is italic and 3 is both.
    const bool bold = fontStyle == 1 || fontStyle == 3;
    const bool italic = fontStyle == 2 || fontStyle == 3;
    // Half the mark size, clamped to 9..16 pixels: a 40 pixel mark gives 16 and a 14 pixel mark
    // gives 9. The loop shrinks the font one pixel at a time while the text is wider than the mark
    // less 3, and stops at 8 even if the text still does not fit.
    int px = std::clamp(static_cast<int>(std::lround(markSize * 0.5)), 9, 16);
    QFont font = LabelFont(px, bold, italic);
    while (px > 8 && TextWidth(font, text) > markSize - 3) {
        font = LabelFont(--px, bold, italic);
    }
    return font;
}

}  // namespace

QFont LabelFont(int pixelSize, bool bold, bool italic) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(std::max(pixelSize, 1));
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

Rect PaintNoteMark(const MarkTarget& target, const TVGuitar& guitar, const GuitarPosition& p,
                   int mark, int stringTop, int yShift, const PaintDotHook& hook) {
    const TVGuitar::Look& look = guitar.GetLook();
    const NoteMarkStyle style = StyleOfNoteMark(mark, look.notation);
    // Nothing is drawn, and an empty Rect is returned, for marks with no look or when there is no
    // screen picture.
    if (style.look == MarkLook::None || target.screen == nullptr) {
        return {};
    }
    const Rect dot = Shifted(p.dot, 0, yShift);
    const bool labelled = style.look == MarkLook::LabelledDisc ||
                          style.look == MarkLook::TextOnly || style.look == MarkLook::IntervalDisc;
    TargetPainter qp(target);
    // For discs and text labels, a hook that is set does all the drawing and reports the area it
    // used. It gets the painter clipped only by the target.
    if (labelled && hook) {
        Rect used;
        hook(qp, mark, p.centreX, p.centreY + yShift, used);
        return used;
    }
    const QFont labelFont = LabelFont(kLabelPixelSize, look.notation != Notation::Italian, false);
    switch (style.look) {
        case MarkLook::PlainDot: {
            int size = guitar.DotSize();
            // Small dots are 3/5 of the dot size under integer division (13 gives 7); crossed dots
            // are one pixel smaller.
            if (style.small) {
                size = size * 3 / 5;
            } else if (style.crossed) {
                size -= 1;
            }
            const Rect r = TVGuitar::SizeMarkArea(dot, size);
            // One extra pixel on each side holds the antialiased outline.
            qp.Limit(r.Grown(1));
            DrawPath(qp, ShapePath(0, r, 1, 0), true, style.fill, style.outline, 1);
            if (style.crossed) {
                // half is the radius over √2, so the diagonals end on the dot's circle: a 12 pixel
                // dot gives half ≈ 4.24.
                const double half = r.Width() / 2.0 / std::sqrt(2.0);
                const QPointF c(r.left + r.Width() / 2.0, r.top + r.Height() / 2.0);
                qp.setPen(QPen(Qt::black, 1));
                qp.drawLine(c + QPointF(-half, -half), c + QPointF(half, half));
                qp.drawLine(c + QPointF(-half, half), c + QPointF(half, -half));
            }
            return r.Grown(1);
        }
        case MarkLook::Symbol: {
            // A white disc 20 pixels across sits behind a 12 pixel symbol.
            const Rect halo = TVGuitar::SizeMarkArea(dot, 20);
            qp.Limit(halo.Grown(1));
            qp.setPen(Qt::NoPen);
            qp.setBrush(Qt::white);
            qp.drawEllipse(ToQRect(halo));
            const Rect r = TVGuitar::SizeMarkArea(dot, 12);
            const QRectF f(r.left + 0.5, r.top + 0.5, r.Width() - 1, r.Height() - 1);
            static constexpr std::array<Colour, 8> kFill = {
                palette::kWhite, palette::kWhite, palette::kYellow, palette::kOrange,
                palette::kRed,   palette::kLime,  palette::kAqua,   palette::kBlue};
            QPainterPath path;
            // symbol picks the shape: 1 is a circle, 2 and 4 a square, 3 an upward triangle, 5 a
            // diamond, 6 a downward triangle, and any other value a bar half as wide. It also
            // indexes kFill.
            switch (style.symbol) {
                case 1:
                    path.addEllipse(f);
                    break;
                case 2:
                case 4:
                    path.addRect(f);
                    break;
                case 3:
                    path.addPolygon(QPolygonF({QPointF(f.center().x(), f.top()), f.bottomRight(),
                                               f.bottomLeft(), QPointF(f.center().x(), f.top())}));
                    break;
                case 5:
                    path.addPolygon(QPolygonF(
                        {QPointF(f.center().x(), f.top()), QPointF(f.right(), f.center().y()),
                         QPointF(f.center().x(), f.bottom()), QPointF(f.left(), f.center().y()),
                         QPointF(f.center().x(), f.top())}));
                    break;
                case 6:
                    path.addPolygon(QPolygonF({f.topLeft(), f.topRight(),
                                               QPointF(f.center().x(), f.bottom()), f.topLeft()}));
                    break;
                default:
                    path.addRect(f.adjusted(f.width() / 4, 0, -f.width() / 4, 0));
                    break;
            }
            DrawPath(qp, path, true, At(kFill, style.symbol), palette::kBlack, 1);
            return halo.Grown(1);
        }
        case MarkLook::CrossOut: {
            const bool mirrored = guitar.Option(guitar_option::kMirror);
            // The cross sits 10 pixels beside the fret line, on the side set by the mirror option,
            // and on the string line rather than the dot. The half-pixel offsets centre it on
            // pixels.
            const int x = guitar.FretLine(p.fret) + (mirrored ? 10 : -10);
            const int y = guitar.StringLine(p.string) + yShift;
            const QPainterPath cross = CrossPath(x + 0.5, y + 0.5, 16, 4);
            const Rect area = qp.Limit(Bounds(cross, 1));
            DrawPath(qp, cross, true, style.fill, style.outline, 1);
            return area;
        }
        case MarkLook::LabelledDisc:
        case MarkLook::IntervalDisc: {
            int size = guitar.DotSize();
            // Interval discs are the widest label plus 6, whatever the dot size. Other discs grow
            // from the dot size in steps of 2 until the widest label fits with 4 to spare or the
            // cap is reached: dot 15 and need 20 give 21. Sizing by the widest label gives a
            // family's marks equal discs.
            if (style.look == MarkLook::IntervalDisc) {
                size = TextWidth(labelFont, style.widest) + 6;
            } else {
                const int need = TextWidth(labelFont, style.widest) + 4;
                while (size < need && size < TVGuitar::kMarkSizeCap) {
                    size += 2;
                }
            }
            const Rect r = TVGuitar::SizeMarkArea(dot, size);
            const Rect area = qp.Limit(r.Grown(1).United(LabelBox(r, style.label, labelFont)));
            DrawPath(qp, ShapePath(0, r, 1, 0), true, style.fill, style.outline, 1);
            DrawLabel(qp, r, style.label, labelFont, palette::kBlack);
            return area;
        }
        case MarkLook::TextOnly: {
            // Raised above the string; open strings move towards the board's outer edge.
            int dx = 0;
            if (p.fret == 0) {
                // Open strings shift 2 pixels: right when mirrored, left otherwise.
                dx = guitar.Option(guitar_option::kMirror) ? 2 : -2;
            }
            const int h = QFontMetrics(labelFont).height();
            // The label takes a band one text line high across the position's cell, with its
            // bottom edge one row above stringTop and moved by yShift.
            const Rect r{p.cell.left + dx, stringTop + yShift - h - 1, p.cell.right + dx,
                         stringTop + yShift - 1};
            const Rect area = qp.Limit(LabelBox(r, style.label, labelFont));
            DrawLabel(qp, r, style.label, labelFont, look.labelText);
            return area;
        }
        case MarkLook::None:
            break;
    }
    return {};
}

Rect PaintPackedMark(const MarkTarget& target, const TVGuitar& guitar, const GuitarPosition& p,
                     std::uint32_t word, int yShift) {
    const MarkDescriptor m = MarkDescriptor::Unpack(word);
    // Nothing is drawn for none or hidden labels, for symbols other than shape, cross and muted,
    // for a missing screen, or for a packed mark size of 2 or less.
    if (target.screen == nullptr || m.kind == label::kNone || m.kind == label::kHidden) {
        return {};
    }
    const bool symbolKind = m.kind == label::kSymbol;
    if (symbolKind && m.value != symbol::kShape && m.value != symbol::kCross &&
        m.value != symbol::kMuted) {
        return {};
    }
    const int size = guitar.PackedMarkSize();
    if (size <= 2) {
        return {};
    }
    const Rect r = TVGuitar::SizeMarkArea(Shifted(p.dot, 0, yShift), size);
    TargetPainter qp(target);

    if (symbolKind && m.value == symbol::kMuted) {
        const double cx = r.left + r.Width() / 2.0;
        const double cy = r.top + r.Height() / 2.0;
        // The muted cross is at most 16 across, or 0.7 of the mark when that is smaller, with bars
        // a quarter of that thick.
        const double across = std::min(16.0, r.Width() * 0.7);
        const QPainterPath cross = CrossPath(cx, cy, across, across / 4);
        const Rect area = qp.Limit(r.United(Bounds(cross, 1)));
        DrawPath(qp, cross, true, palette::kWhite, palette::kBlack, 1);
        return area;
    }

    bool filled = true;
    const Colour fill = PackedFillColour(m.fillColour, &filled);
    const Colour outline = PackedOutlineColour(m.outlineColour, m.fontColour);
    const int outlineWidth = m.outlineWidth == 1 ? 2 : 1;
    const QPainterPath path = ShapePath(m.shape, r, outlineWidth, guitar.GetLook().roundedCorner);
    std::string text;
    QFont font;
    if (!symbolKind) {
        text = LabelText(m, guitar.GetLook().notation);
        font = PackedFont(size, m.fontStyle, text);
    }
    const Rect area = qp.Limit(r.Grown(1).United(LabelBox(r, text, font)));
    // Translucency 1, 2 and 3 give 50, 25 and 75 percent cover; 0 is drawn opaque without
    // blending.
    static constexpr std::array<double, 4> kAmount = {1.0, 0.5, 0.25, 0.75};
    if (m.translucency != 0 && filled && target.board != nullptr) {
        // The shape is drawn apart and then mixed with the board under it.
        const int ratio = RatioOf(*target.screen);
        // The scratch image has the screen's density and a 2 pixel margin on each side. Moving
        // (r.left - 2, r.top - 2) to its origin keeps the shape at the same logical place.
        QImage scratch((r.Width() + 4) * ratio, (r.Height() + 4) * ratio,
                       QImage::Format_ARGB32_Premultiplied);
        scratch.setDevicePixelRatio(ratio);
        scratch.fill(Qt::transparent);
        {
            QPainter sp(&scratch);
            sp.setRenderHint(QPainter::Antialiasing);
            sp.translate(-(r.left - 2), -(r.top - 2));
            DrawPath(sp, path, true, fill, outline, outlineWidth);
        }
        // The painter is ended before BlendTranslucent writes the screen's pixels directly. The
        // blend is clipped to the area that Limit set, and limit must outlive that call.
        qp.end();
        MarkTarget limited = target;
        const Rect limit = qp.Limited();
        limited.clip = &limit;
        BlendTranslucent(limited, scratch, QPoint(r.left - 2, r.top - 2),
                         At(kAmount, m.translucency));
        // Reopening the painter resets its state, so the render hints and the clip of the limited
        // area are set again before the label is drawn.
        qp.begin(target.screen);
        qp.setRenderHint(QPainter::Antialiasing);
        qp.setRenderHint(QPainter::TextAntialiasing);
        qp.setClipRect(ToQRect(limit));
    } else {
        DrawPath(qp, path, filled, fill, outline, outlineWidth);
    }

    if (symbolKind) {
        if (m.value == symbol::kCross) {
            qp.setPen(QPen(ToQColor(outline), outlineWidth));
            const QRectF f = path.boundingRect();
            // The inset turns the circle's bounding box into its inscribed square, so the
            // diagonals end on the circle: width 20 gives an inset of about 2.93.
            const double inset = f.width() * (1 - 1 / std::sqrt(2.0)) / 2;
            const QRectF sq = f.adjusted(inset, inset, -inset, -inset);
            qp.drawLine(sq.topLeft(), sq.bottomRight());
            qp.drawLine(sq.bottomLeft(), sq.topRight());
        }
        return area;
    }
    Colour textColour = m.fontColour == 1 ? palette::kWhite : palette::kBlack;
    if (m.translucency != 0 && filled) {
        textColour = Inverted(fill);
    }
    DrawLabel(qp, r, text, font, textColour);
    return area;
}

Rect PaintInvertedRing(const MarkTarget& target, int cx, int cy) {
    static constexpr std::array<std::array<int, 2>, 4> kOffsets = {
        {{10, 0}, {10, 2}, {9, 4}, {8, 6}}};
    if (target.screen == nullptr) {
        return {};
    }
    QImage& screen = *target.screen;
    const int ratio = RatioOf(screen);
    // Each pixel of the ring once, so that inverting cannot cancel itself.
    std::array<std::array<int, 2>, 32> points{};
    std::size_t count = 0;
    for (const auto& o : kOffsets) {
        for (int swap = 0; swap < 2; ++swap) {
            const int a = swap ? o[1] : o[0];
            const int b = swap ? o[0] : o[1];
            for (int sx = -1; sx <= 1; sx += 2) {
                for (int sy = -1; sy <= 1; sy += 2) {
                    const std::array<int, 2> pt = {cx + sx * a, cy + sy * b};
                    if (std::find(points.begin(), points.begin() + count, pt) ==
                        points.begin() + count) {
                        points[count++] = pt;
                    }
                }
            }
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const int x = points[i][0];
        const int y = points[i][1];
        // A logical pixel is skipped unless its whole block of physical pixels lies inside the
        // picture and, when a clip is set, inside the clip.
        if (x < 0 || y < 0 || (x + 1) * ratio > screen.width() ||
            (y + 1) * ratio > screen.height() ||
            (target.clip != nullptr && !target.clip->Contains(x, y))) {
            continue;
        }
        // A logical pixel is a block of physical ones on a dense picture.
        for (int py = y * ratio; py < (y + 1) * ratio; ++py) {
            auto* row = reinterpret_cast<QRgb*>(screen.scanLine(py));
            for (int px = x * ratio; px < (x + 1) * ratio; ++px) {
                row[px] = row[px] ^ 0x00FFFFFFu;
            }
        }
    }
    return {cx - 10, cy - 10, cx + 11, cy + 11};
}

}  // namespace kelwise
