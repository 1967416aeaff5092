/*
 * Renders the fretboard into two pictures at a physical scale of ratio_ (1 to 4) times the
 * guitar's logical units. BuildBoard paints board_ from back to front: wood or plain colour,
 * inlays, string shadows for light wood, frets and nut, then strings copied from a cached strip.
 * PaintAll copies board_ into screen_ and draws every position's marks over it, layer by layer;
 * Restore, PaintPosition and PaintHover then update screen_ in place, with board_ as the clean
 * background. Invalidate and a ratio change set dirty_, which PaintAll clears; while it is set,
 * the in-place painters do nothing. OnDamage and OnInvalidate tell the owner what changed.
 */
#include "views/fretboard_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QPainter>

#include "base/colours.h"
#include "base/numbers.h"
#include "base/qt_colour.h"
#include "embedded/fretboard_nut.h"
#include "music/mark_descriptor.h"
#include "music/pitch.h"
#include "views/mark_painting.h"
#include "views/note_mark.h"
#include "views/palette.h"

namespace kelwise {

namespace {

// Size in logical pixels of the strip picture that holds one drawn length of each string look;
// PaintStrings repeats it across wider boards.
constexpr int kStripWidth = 1600;
constexpr int kStripHeight = 58;
// Number of shadow levels; level L lives in row L − 1 of each table.
constexpr int kLevels = 14;

using ByteTable = std::array<std::array<std::uint8_t, 256>, kLevels>;

// Darkening by 5·L percent (dark woods) and by (5·L + 1) div 2 percent (light woods), L = 1..14.
struct ShadowTables {
    ByteTable strong{};
    ByteTable light{};
    ShadowTables() {
        for (int level = 1; level <= kLevels; ++level) {
            for (int v = 0; v < 256; ++v) {
                const Colour grey = MakeColour(v, v, v);
                // Each entry is the red channel of a grey of value v after darkening;
                // PaintStringShadows looks red, green and blue up separately in the same row.
                // Level 4, used under the strings, darkens by 20 percent in strong and by (20 + 1)
                // / 2 = 10 percent in light.
                At(At(strong, level - 1), v) =
                    static_cast<std::uint8_t>(RedOf(DarkenPercent(grey, 5 * level)));
                At(At(light, level - 1), v) =
                    static_cast<std::uint8_t>(RedOf(DarkenPercent(grey, (5 * level + 1) / 2)));
            }
        }
    }
};

const ShadowTables& Tables() {
    // Built once, on first use; a function-local static is initialised by one thread even when
    // several call at once.
    static const ShadowTables tables;
    return tables;
}

QRgb* Row(QImage& image, int y) {
    // Every picture written through this is 32-bit RGB, so a scan line is an array of QRgb with
    // one entry per physical column.
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}

QRgb DarkenRgb(QRgb c, int percent) {
    return ToQRgb(DarkenPercent(FromQRgb(c), percent));
}

// Fills the `ratio` physical rows of logical row `y`.
void FillRows(QImage& image, int y, int ratio, QRgb c) {
    // Logical row y covers physical rows y·ratio to y·ratio + ratio − 1: with ratio 2, row 3 fills
    // rows 6 and 7.
    for (int sub = 0; sub < ratio; ++sub) {
        QRgb* row = Row(image, y * ratio + sub);
        std::fill(row, row + image.width(), c);
    }
}

struct StringLook {
    // Thickness in logical pixels; stripRow is the logical row of strip_ where this string's
    // picture starts.
    int thickness;
    int stripRow;
};

// Strip rows and thickness of strings 1..6, metal and nylon.
constexpr std::array<StringLook, 6> kMetal = {{{1, 0}, {1, 3}, {2, 7}, {2, 11}, {3, 13}, {4, 16}}};
constexpr std::array<StringLook, 6> kNylon = {{{2, 1}, {2, 4}, {2, 9}, {2, 11}, {3, 13}, {4, 16}}};

QImage BlankNut() {
    // Stands in whenever the nut picture is missing or fails to decode, so PaintNut always has a
    // picture to draw.
    QImage nut(16, 300, QImage::Format_RGB32);
    nut.fill(Qt::white);
    return nut;
}

}  // namespace

FretboardPainter::FretboardPainter(TVGuitar& guitar, ErrorLog& log)
    : guitar_(guitar), log_(log), nut_(BlankNut()) {
    // The fret wire picture: silver, with a white left column and a gray right column; PaintFrets
    // stretches it to each wire's size.
    wire_ = QImage(6, 248, QImage::Format_RGB32);
    wire_.fill(ToQRgb(palette::kSilver));
    for (int y = 0; y < wire_.height(); ++y) {
        Row(wire_, y)[0] = ToQRgb(palette::kWhite);
        Row(wire_, y)[5] = ToQRgb(palette::kGray);
    }
    SetNutBytes(embedded::fretboard_nut());
    // The painter registers itself as the guitar's canvas last, once its pictures exist.
    guitar_.AttachCanvas(this);
}

FretboardPainter::~FretboardPainter() {
    // Detaches only while still the canvas, so a painter that has replaced this one stays
    // attached.
    if (guitar_.Canvas() == this) {
        guitar_.AttachCanvas(nullptr);
    }
}

void FretboardPainter::SetWoodPicture(const QImage& wood) {
    // Converted to RGB32 so PaintWood can copy its rows as QRgb; clearing scaledWood_ forces a
    // rescale on the next build.
    wood_ = wood.isNull() ? QImage() : wood.convertToFormat(QImage::Format_RGB32);
    scaledWood_ = QImage();
    Invalidate();
}

QImage FretboardPainter::DecodeWood(std::string_view bytes) {
    QImage wood;
    if (!bytes.empty()) {
        // The length is capped so it fits Qt's int parameter, and the format hint has Qt decode
        // the bytes as JPEG.
        wood.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                          static_cast<int>(std::min<std::size_t>(bytes.size(), 1u << 30)), "JPG");
    }
    if (wood.isNull()) {
        // Empty bytes reach here too, so a missing picture is logged the same way as an
        // undecodable one.
        log_.LogError(kFretboardErrorCode, "TVG.P2");
    }
    return wood;
}

// Replaces the picture even on failure, leaving a null wood that PaintWood fills with the look's
// plain background.
bool FretboardPainter::SetWoodBytes(std::string_view bytes) {
    const QImage wood = DecodeWood(bytes);
    SetWoodPicture(wood);
    return !wood.isNull();
}

// Unlike SetWoodBytes, a failed decode leaves the current picture in place and returns false.
bool FretboardPainter::ChangeWoodBytes(std::string_view bytes) {
    const QImage wood = DecodeWood(bytes);
    if (wood.isNull()) {
        return false;
    }
    SetWoodPicture(wood);
    return true;
}

bool FretboardPainter::SetNutBytes(std::string_view bytes) {
    QImage nut;
    if (!bytes.empty()) {
        // No format hint here: any format Qt can read is accepted for the nut.
        nut.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                         static_cast<int>(std::min<std::size_t>(bytes.size(), 1u << 30)));
    }
    if (nut.isNull()) {
        // On failure the nut falls back to the blank white picture, and the board is still marked
        // for rebuilding.
        log_.LogError(kFretboardErrorCode, "TVG.2");
        nut_ = BlankNut();
        Invalidate();
        return false;
    }
    nut_ = nut.convertToFormat(QImage::Format_RGB32);
    Invalidate();
    return true;
}

void FretboardPainter::SetPixelRatio(int ratio) {
    // Clamped to 1..4; only a real change sets dirty_, and OnInvalidate is not called here.
    ratio = std::clamp(ratio, 1, 4);
    if (ratio != ratio_) {
        ratio_ = ratio;
        dirty_ = true;
    }
}

template <typename Shade>
void FretboardPainter::ShadeRow(int y, int left, int right, Shade shade) {
    const int x0 = std::max(left, 0) * ratio_;
    const int x1 = std::min((right + 1) * ratio_, board_.width());
    for (int sub = 0; sub < ratio_; ++sub) {
        QRgb* row = Row(board_, y * ratio_ + sub);
        for (int x = x0; x < x1; ++x) {
            row[x] = shade(row[x]);
        }
    }
}

int FretboardPainter::StringThickness(int string) const {
    // The nylon option picks the table; strings outside 1..6 are clamped to the nearest end.
    const auto& table = guitar_.Option(guitar_option::kNylon) ? kNylon : kMetal;
    return At(table, std::clamp(string, 1, 6) - 1).thickness;
}

int FretboardPainter::StripRow(int string) const {
    const auto& table = guitar_.Option(guitar_option::kNylon) ? kNylon : kMetal;
    return At(table, std::clamp(string, 1, 6) - 1).stripRow;
}

void FretboardPainter::BuildStrip() {
    const Colour stringColour = guitar_.GetLook().stringColour;
    const int r = ratio_;
    // The cached strip is kept while the string colour and the ratio (seen through its height) are
    // unchanged.
    if (!strip_.isNull() && stripColour_ == stringColour && strip_.height() == kStripHeight * r) {
        return;
    }
    stripColour_ = stringColour;
    strip_ = QImage(kStripWidth * r, kStripHeight * r, QImage::Format_RGB32);
    strip_.fill(Qt::black);
    // Logical rows are filled whole at the current ratio; rows left unfilled stay black.
    FillRows(strip_, 0, r, ToQRgb(stringColour));
    FillRows(strip_, 1, r, qRgb(0xE7, 0xE7, 0xE7));
    FillRows(strip_, 2, r, qRgb(0xE7, 0xE7, 0xE7));
    FillRows(strip_, 3, r, ToQRgb(stringColour));
    FillRows(strip_, 4, r, qRgb(0xF0, 0xF0, 0xF0));
    FillRows(strip_, 5, r, qRgb(0xF0, 0xF0, 0xF0));
    FillRows(strip_, 7, r, ToQRgb(palette::kSilver));
    FillRows(strip_, 8, r, ToQRgb(palette::kGray));
    FillRows(strip_, 9, r, qRgb(0xF7, 0xF7, 0xF7));
    FillRows(strip_, 10, r, qRgb(0xF7, 0xF7, 0xF7));
    // Wound strings: the winding shows as diagonal stripes, lit from above. On a denser picture
    // the light fades over more rows and the stripes step by physical pixels.
    static constexpr std::array<std::array<int, 2>, 3> kWound = {{{11, 2}, {13, 3}, {16, 4}}};
    for (const auto& band : kWound) {
        const int a = band[0];
        const int h = band[1];
        // Each band is {first logical row, height}; d runs over its physical rows, and the base
        // colour blends the two greys by the fraction d / (h·r), so a higher ratio spreads the
        // fade over more rows.
        for (int d = 0; d < h * r; ++d) {
            const int row = a * r + d;
            const Colour base =
                BlendColours(MakeColour(0xDD, 0xDD, 0xDD), MakeColour(0x88, 0x88, 0x88),
                             1.0 - static_cast<double>(d) / (h * r));
            const std::array<QRgb, 4> turn = {ToQRgb(base), ToQRgb(DarkenPercent(base, 7)),
                                              ToQRgb(DarkenPercent(base, 11)),
                                              ToQRgb(DarkenPercent(base, 5))};
            QRgb* line = Row(strip_, row);
            for (int x = 0; x < strip_.width(); ++x) {
                // ((x + row) / r) % 4 picks the turn colour: with ratio 1, row 11 starts at colour
                // 3 and row 12 at colour 0, so the stripes move one column per row; with ratio 2
                // each colour spans two physical columns and the stripes still move one column per
                // row.
                line[x] = At(turn, ((x + row) / r) % 4);
            }
        }
    }
}

void FretboardPainter::PaintWood() {
    const int w = board_.width();
    const int h = board_.height();
    if (wood_.isNull()) {
        // Without a picture, the board is the look's plain background colour.
        board_.fill(ToQRgb(guitar_.GetLook().background));
        return;
    }
    // Stretched to the physical size, so that a dense screen shows the picture's own detail.
    if (scaledWood_.size() != board_.size()) {
        // Cached until the board's size changes or a new picture clears it; the aspect ratio is
        // not kept.
        scaledWood_ = wood_.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_RGB32);
    }
    for (int y = 0; y < h; ++y) {
        // Whole rows are copied, since the scaled picture has exactly the board's physical size.
        std::copy_n(reinterpret_cast<const QRgb*>(scaledWood_.constScanLine(y)), w, Row(board_, y));
    }
}

void FretboardPainter::PaintInlays() {
    static constexpr std::array<int, 10> kInlayFrets = {3, 5, 7, 9, 12, 15, 17, 19, 21, 24};
    const TVGuitar::Look& look = guitar_.GetLook();
    // board_ carries the device pixel ratio, so QPainter takes the logical coordinates used here
    // and draws at physical density.
    QPainter qp(&board_);
    qp.setRenderHint(QPainter::Antialiasing);
    qp.setPen(QPen(ToQColor(look.inlayOutline), 1));
    qp.setBrush(ToQColor(look.inlayFill));
    const int h = guitar_.Height();
    // s is the spacing between the first two strings, used to place the double dots.
    const int s = std::abs(guitar_.StringLine(2) - guitar_.StringLine(1));
    const double radius = look.inlayRadius;
    for (int k : kInlayFrets) {
        if (k < guitar_.FretMin() || k > guitar_.ShownFretMax()) {
            continue;
        }
        const int before = guitar_.FretLine(k - 1);
        // Midway between this fret's line and the one before, less one: lines at 100 and 140 put
        // the dot at x 119.
        const int x = before + (guitar_.FretLine(k) - before) / 2 - 1;
        std::array<int, 2> ys = {h / 2, h / 2};
        if (k == 12 || k == 24) {
            // Frets 12 and 24 get two dots, one string spacing above and one below the middle; the
            // others get one dot at the middle, and the break below stops after it.
            ys = {h / 2 - s, h / 2 + s};
        }
        for (int y : ys) {
            qp.drawEllipse(QPointF(x + 0.5, y + 0.5), radius, radius);
            if (ys[0] == ys[1]) {
                break;
            }
        }
    }
}

void FretboardPainter::PaintStringShadows() {
    const int w = guitar_.Width();
    const int h = guitar_.Height();
    if (w < 3 || h < 3) {
        return;
    }
    // A pixel near the top-left corner decides whether the wood counts as dark: an average below
    // 176 selects the strong table.
    const QRgb probe = board_.pixel(2 * ratio_, 2 * ratio_);
    const int brightness = (qRed(probe) + qGreen(probe) + qBlue(probe)) / 3;
    const ByteTable& table = brightness < 176 ? Tables().strong : Tables().light;
    for (int s = 1; s <= kStringCount; ++s) {
        const int t = StringThickness(s);
        // The shadow starts t / 2 + 4 logical rows below the string's line.
        const int first = guitar_.StringLine(s) + t / 2 + 4;
        // Level 4 under the string itself, then fading over three rows.
        for (int k = 0; k <= t + 3; ++k) {
            const int y = first + k;
            // With t = 2, rows k = 0..2 get level 4 and rows 3, 4 and 5 get levels 3, 2 and 1; the
            // level never reaches 0, since k stops at t + 3.
            const int level = k <= t ? 4 : 4 - (k - t);
            if (y < 0 || y >= h) {
                continue;
            }
            const auto& map = At(table, level - 1);
            // Columns 1 to w − 2 only, leaving the board's outer columns unshaded.
            ShadeRow(y, 1, w - 2, [&map](QRgb c) {
                return qRgb(At(map, qRed(c)), At(map, qGreen(c)), At(map, qBlue(c)));
            });
        }
    }
}

void FretboardPainter::PaintNut(int line) {
    const int w = guitar_.Width();
    const int h = guitar_.Height();
    // The nut picture's left edge sits six pixels left of the line of fret 0.
    const int left = line - 6;
    const int rows = h - 2;
    if (rows <= 0) {
        return;
    }
    {
        QPainter qp(&board_);
        // A taller picture is cropped to the board's inner height and a shorter one is stretched
        // to it; the first and last rows are left as they were.
        if (nut_.height() >= rows) {
            qp.drawImage(QPoint(left, 1), nut_, QRect(0, 0, nut_.width(), rows));
        } else {
            qp.drawImage(QRect(left, 1, nut_.width(), rows), nut_);
        }
    }
    // Each string sits in a slot: the nut darkens next to it, by at most 20 percent.
    static constexpr std::array<int, 6> kAbove = {2, 2, 2, 2, 3, 4};
    static constexpr std::array<int, 6> kBelow = {2, 2, 3, 4, 5, 5};
    const int right = std::min(left + nut_.width(), w);
    for (int s = 1; s <= kStringCount; ++s) {
        const int t = StringThickness(s);
        // top and bottom bound the string's t rows; the slots are shaded just outside them.
        const int top = guitar_.StringLine(s) - t / 2;
        const int bottom = top + t - 1;
        auto shade = [&](int y, int step, int n) {
            // The first and last rows are never shaded, matching the rows the nut picture does not
            // cover.
            if (y < 1 || y >= h - 1) {
                return;
            }
            // Darkening falls off with distance from the string: with three rows, steps 0, 1 and 2
            // give 20, 13 and 6 percent.
            const int percent = 20 * (n - step) / n;
            ShadeRow(y, left, right - 1, [percent](QRgb c) { return DarkenRgb(c, percent); });
        };
        const int above = At(kAbove, s - 1);
        const int below = At(kBelow, s - 1);
        for (int d = 0; d < above; ++d) {
            shade(top - 1 - d, d, above);
        }
        for (int d = 0; d < below; ++d) {
            shade(bottom + 1 + d, d, below);
        }
    }
}

void FretboardPainter::PaintFrets() {
    const int h = guitar_.Height();
    // From the highest shown fret down, so each lower wire is drawn after its higher neighbours;
    // fret 0, when shown, gets the nut instead of a wire.
    for (int k = guitar_.ShownFretMax(); k >= guitar_.FretMin(); --k) {
        const int line = guitar_.FretLine(k);
        if (k == 0) {
            PaintNut(line);
            continue;
        }
        // Seven columns, from line − 4 to line + 2, on all rows but the first and last; wire_ is
        // stretched into it with smoothing.
        const QRect wire(line - 4, 1, 7, h - 2);
        {
            QPainter qp(&board_);
            qp.setRenderHint(QPainter::SmoothPixmapTransform);
            qp.drawImage(wire, wire_);
        }
        // The strings cast a short shadow on the wire.
        for (int s = 1; s <= kStringCount; ++s) {
            const int t = StringThickness(s);
            const int c = guitar_.StringLine(s) + t / 2;
            for (int y = c; y <= c + t; ++y) {
                if (y < 1 || y >= h - 1) {
                    continue;
                }
                // Darkest next to the string and fading to nothing: with t = 3, rows c to c + 3
                // darken by 12, 8, 4 and 0 percent.
                const int percent = 4 * (t + c - y);
                // Clipped to the board's last column when a wire sits at its right edge.
                ShadeRow(y, wire.left(), std::min(wire.right(), guitar_.Width() - 1),
                         [percent](QRgb colour) { return DarkenRgb(colour, percent); });
            }
        }
    }
}

void FretboardPainter::PaintStrings() {
    // Physical rows and columns throughout: a string of t pixels covers t · ratio rows of the
    // board and of the strip.
    const int r = ratio_;
    const int w = board_.width();
    const int h = board_.height();
    const int stripWidth = strip_.width();
    for (int s = 1; s <= kStringCount; ++s) {
        // t and top are physical; the thickness is halved in logical units before scaling, as in
        // the other string painting.
        const int t = StringThickness(s) * r;
        const int top = (guitar_.StringLine(s) - StringThickness(s) / 2) * r;
        const int stripRow = StripRow(s) * r;
        for (int d = 0; d < t; ++d) {
            const int y = top + d;
            if (y < 0 || y >= h) {
                continue;
            }
            const auto* src = reinterpret_cast<const QRgb*>(strip_.constScanLine(stripRow + d));
            QRgb* row = Row(board_, y);
            // One logical column is kept clear at each side; columns past the strip's width wrap
            // to its start.
            for (int x = r; x < w - r; ++x) {
                row[x] = src[x % stripWidth];
            }
        }
    }
}

void FretboardPainter::BuildBoard() {
    // BuildBounds runs first, so Width, Height and the string and fret lines match the current
    // layout.
    guitar_.BuildBounds();
    const int w = guitar_.Width();
    const int h = guitar_.Height();
    if (w <= 0 || h <= 0) {
        board_ = QImage();
        return;
    }
    // The picture is reallocated only when the physical size changes; otherwise each step below
    // paints over it.
    if (board_.size() != QSize(w * ratio_, h * ratio_)) {
        board_ = QImage(w * ratio_, h * ratio_, QImage::Format_RGB32);
    }
    // Set on every build so the QPainter steps use logical coordinates.
    board_.setDevicePixelRatio(ratio_);
    BuildStrip();
    PaintWood();
    // The hooks see the board at fixed points: after the wood, after the strings, and last, once
    // it is complete.
    if (OnAfterWoodPaint) {
        OnAfterWoodPaint(board_);
    }
    PaintInlays();
    if (guitar_.Option(guitar_option::kLightWood)) {
        PaintStringShadows();
    }
    PaintFrets();
    PaintStrings();
    if (OnAfterStringPaint) {
        OnAfterStringPaint(board_);
    }
    if (OnPrePaint) {
        OnPrePaint(board_);
    }
}

void FretboardPainter::PaintAll() {
    BuildBoard();
    // The board is fresh from here on; Restore, PaintPosition and PaintHover work only while
    // dirty_ is clear.
    dirty_ = false;
    screen_ = board_.copy();
    // An empty guitar gives a null board and nothing to draw on.
    if (screen_.isNull()) {
        return;
    }
    screen_.setDevicePixelRatio(ratio_);
    // Every faint mark, then every enumerated mark, then every packed mark, then the hover
    // marker.
    std::array<Rect, TVInstrument::kPositionCount> painted{};
    for (Layer layer : kLayers) {
        for (int i = 0; i < TVInstrument::kPositionCount; ++i) {
            const GuitarPosition& p = guitar_.Position(i);
            if (p.note != 0) {
                // A position's area is the union of what each of its layers drew; positions
                // without a note stay empty.
                At(painted, i) = At(painted, i).United(PaintLayer(p, layer, nullptr));
            }
        }
    }
    for (int i = 0; i < TVInstrument::kPositionCount; ++i) {
        // Stored on the guitar as each position's painted area, which Restore tests to decide what
        // to draw again.
        guitar_.SetPaintedArea(i, At(painted, i));
    }
    guitar_.RefreshHover();
}

void FretboardPainter::Invalidate() {
    // Only marks the board stale; the rebuild happens in the next PaintAll.
    dirty_ = true;
    if (OnInvalidate) {
        OnInvalidate();
    }
}

void FretboardPainter::Damage(const Rect& r) {
    if (OnDamage && !r.Empty()) {
        OnDamage(r);
    }
}

Rect FretboardPainter::PaintLayer(const GuitarPosition& p, Layer layer, const Rect* clip) {
    // Marks are drawn on screen_ with board_ as the clean background under them, limited to clip
    // when one is given.
    MarkTarget target{&screen_, &board_, clip};
    switch (layer) {
        case Layer::Faint:
            return p.faint != 0 ? PaintFaintMark(p, clip) : Rect{};
        case Layer::Enumerated:
            if (p.mark == 0) {
                return {};
            }
            // The mark is placed against the string's top edge: its line less half its thickness.
            return PaintNoteMark(target, guitar_, p, p.mark,
                                 guitar_.StringLine(p.string) - StringThickness(p.string) / 2, 0,
                                 OnPaintDot);
        case Layer::Packed:
            return p.packed != 0 ? PaintPackedMark(target, guitar_, p, p.packed, 0) : Rect{};
    }
    return {};
}

Rect FretboardPainter::PaintFaintMark(const GuitarPosition& p, const Rect* clip) {
    // The mark is drawn whole into a picture of its own and mixed with the board, not with the
    // screen: painting it again gives the same pixels, and the marks above are painted after it.
    constexpr double kFaintness = 0.35;
    // The scratch picture spans the mark's area grown by 12 pixels, at physical density, and
    // starts fully transparent.
    const Rect box = TVGuitar::SizeMarkArea(p.dot, guitar_.PackedMarkSize()).Grown(12);
    const int r = ratio_;
    QImage mark(box.Width() * r, box.Height() * r, QImage::Format_ARGB32_Premultiplied);
    mark.setDevicePixelRatio(r);
    mark.fill(Qt::transparent);
    MarkTarget target{&mark, nullptr, nullptr, QPoint(box.left, box.top)};
    const Rect used = PaintPackedMark(target, guitar_, p, p.faint, 0);
    // Only the part inside the scratch box, the board and any clip is mixed in, but the full used
    // area is still returned.
    Rect limit = used.Intersected(box).Intersected({0, 0, guitar_.Width(), guitar_.Height()});
    if (clip != nullptr) {
        limit = limit.Intersected(*clip);
    }
    if (limit.Empty()) {
        return used;
    }
    for (int y = limit.top * r; y < limit.bottom * r; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(mark.constScanLine(y - box.top * r));
        const auto* under = reinterpret_cast<const QRgb*>(board_.constScanLine(y));
        QRgb* dst = Row(screen_, y);
        for (int x = limit.left * r; x < limit.right * r; ++x) {
            const QRgb c = src[x - box.left * r];
            if (qAlpha(c) == 0) {
                continue;
            }
            // The scratch picture is premultiplied, so each of its channels already carries alpha
            // and is scaled by 0.35 alone, while the board keeps 1 − 0.35·alpha: an opaque channel
            // of 200 over 100 gives 70 + 65 = 135.
            const double keep = 1.0 - kFaintness * qAlpha(c) / 255.0;
            const QRgb b = under[x];
            auto mix = [&](int over, int base) {
                return static_cast<int>(std::lround(kFaintness * over + keep * base));
            };
            dst[x] =
                qRgb(mix(qRed(c), qRed(b)), mix(qGreen(c), qGreen(b)), mix(qBlue(c), qBlue(b)));
        }
    }
    return used;
}

void FretboardPainter::Restore(const Rect& area) {
    // While dirty, or before any PaintAll, nothing is restored; the next PaintAll draws
    // everything.
    if (dirty_ || screen_.isNull()) {
        return;
    }
    // The area is clipped to the screen's logical size before its physical rows are copied.
    const Rect r = area.Intersected({0, 0, screen_.width() / ratio_, screen_.height() / ratio_});
    if (r.Empty()) {
        return;
    }
    for (int y = r.top * ratio_; y < r.bottom * ratio_; ++y) {
        // Board pixels replace the screen's in the area, wiping any marks and the hover marker
        // there.
        std::copy_n(reinterpret_cast<const QRgb*>(board_.constScanLine(y)) + r.left * ratio_,
                    r.Width() * ratio_, Row(screen_, y) + r.left * ratio_);
    }
    // Whatever else shows in the area is painted again, limited to it.
    for (Layer layer : kLayers) {
        for (int i = 0; i < TVInstrument::kPositionCount; ++i) {
            const GuitarPosition& p = guitar_.Position(i);
            // Only positions whose recorded painted area meets the area are drawn again, clipped
            // to it, in the same layer order as PaintAll.
            if (p.note != 0 && p.painted.Intersects(r)) {
                PaintLayer(p, layer, &r);
            }
        }
    }
    const int hovered = guitar_.HoveredPosition();
    if (hovered >= 0 && guitar_.HoverArea().Intersects(r)) {
        PaintHoverMarker(guitar_.Position(hovered), &r);
    }
    // The whole area is reported, since all of it was rewritten.
    Damage(r);
}

void FretboardPainter::PaintPosition(GuitarPosition& position) {
    // Nothing is drawn while dirty, without a screen, or for a position without a note.
    if (dirty_ || screen_.isNull() || position.note == 0) {
        return;
    }
    Rect used;
    for (Layer layer : kLayers) {
        used = used.United(PaintLayer(position, layer, nullptr));
    }
    // The position's recorded area grows to cover what was drawn, so a later Restore draws it
    // again.
    position.painted = position.painted.United(used);
    // One pixel of margin is added around what was drawn before it is reported.
    Damage(used.Grown(1));
}

Rect FretboardPainter::PaintHover(const GuitarPosition& position) {
    if (dirty_ || screen_.isNull() || position.note == 0) {
        return {};
    }
    const Rect area = PaintHoverMarker(position, nullptr);
    Damage(area);
    return area;
}

Rect FretboardPainter::PaintHoverMarker(const GuitarPosition& p, const Rect* clip) {
    MarkTarget target{&screen_, &board_, clip};
    // On the front view the marker of the lower strings sits a little lower.
    const bool flipped = guitar_.Option(guitar_option::kFlip);
    const int shift = (flipped && p.string >= 3) ? 2 : 0;
    const int style = guitar_.HoverStyle();
    Rect area;
    // Style 0 draws a red disc four pixels smaller than the dot size, clipped to its area grown by
    // one.
    if (style == 0) {
        Rect r = p.dot;
        r.top += shift;
        r.bottom += shift;
        r = TVGuitar::SizeMarkArea(r, guitar_.DotSize() - 4);
        const Rect limit = clip != nullptr ? r.Grown(1).Intersected(*clip) : r.Grown(1);
        QPainter qp(&screen_);
        qp.setRenderHint(QPainter::Antialiasing);
        qp.setClipRect(QRect(limit.left, limit.top, limit.Width(), limit.Height()));
        qp.setPen(QPen(Qt::black, 1));
        qp.setBrush(QColor(255, 0, 0));
        qp.drawEllipse(QRectF(r.left + 0.5, r.top + 0.5, r.Width() - 1, r.Height() - 1));
        // The reported area allows four pixels round the disc.
        area = r.Grown(4);
    } else if (style == 8 || (style == 9 && p.packed != 0)) {
        // Style 8, and style 9 on a position with a packed mark, draw an inverted ring at the
        // position's centre.
        area = PaintInvertedRing(target, p.centreX, p.centreY + shift).Grown(1);
    } else if (style == 9) {
        // Style 9 on other positions builds a label for the current note from its spelling, bold
        // for English and German notation, and draws it as a packed mark.
        const Spelling spelling = SpellPitch(p.note, false);
        MarkDescriptor m;
        m.shape = static_cast<int>(MarkShape::Ellipse);
        m.translucency = 1;
        m.fillColour = fill::kWhite;
        m.outlineColour = outline::kBlack;
        const Notation n = guitar_.GetLook().notation;
        m.fontStyle = (n == Notation::English || n == Notation::German)
                          ? static_cast<int>(MarkFont::Bold)
                          : static_cast<int>(MarkFont::Normal);
        m.kind = label::kCurrentNote;
        m.value = spelling.degree;
        m.modifier = spelling.accidental == -1 ? 1 : 0;
        area = PaintPackedMark(target, guitar_, p, m.Pack(), shift).Grown(1);
        if (p.fret == 0) {
            // Open strings: the label may reach into the margin outside the nut.
            if (guitar_.Option(guitar_option::kMirror)) {
                area.right += 10;
            } else {
                area.left -= 10;
            }
        }
    } else {
        const int pc = PitchClass(p.note);
        // Any other style draws a note mark chosen by pitch class, from mkSharpNotes for positive
        // styles and from mkFlatNotes for negative ones.
        const int mark = (style > 0 ? mkSharpNotes : mkFlatNotes) + pc;
        const int top = guitar_.StringLine(p.string) - StringThickness(p.string) / 2;
        area = PaintNoteMark(target, guitar_, p, mark, top, shift, OnPaintDot).Grown(1);
    }
    return area;
}

}  // namespace kelwise
