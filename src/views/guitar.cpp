/*
 * Lays out a fretboard model and keeps its marks, hover marker and clicks in step with a painting
 * canvas. BuildBounds turns the size, the shown fret range and the mirror and flip options into
 * each position's cell, dot, hit area and packed flags; SetSize and SetOption rerun it. Every mark
 * setter goes through ChangePositionValue. It moves the hover marker aside, erases by restoring
 * the position's last painted area from the canvas, and repaints what remains, so only changed
 * positions are damaged. Mouse input finds positions through FindShown and reports through OnHover
 * and OnClick, and canvas work is skipped while canvas_ is null.
 */
#include "views/guitar.h"

#include <cmath>
#include <cstdlib>

#include "base/numbers.h"
#include "music/pitch.h"
#include "views/note_mark.h"

namespace kelwise {

namespace {

// Distance of each fret from the nut in units of the board, frets 0..25.
constexpr std::array<int, 26> kFretDistance = {0,   36,  70,  102, 133, 162, 189, 215, 240,
                                               263, 284, 305, 325, 344, 362, 379, 395, 410,
                                               424, 437, 449, 460, 470, 479, 487, 494};

int RoundDiv(long long num, long long den) {
    // Rounds to the nearest integer with halves away from zero; for example 181 / 12 = 15.08 gives
    // 15.
    return static_cast<int>(std::llround(static_cast<double>(num) / static_cast<double>(den)));
}

}  // namespace

TVGuitar::TVGuitar(ErrorLog& log, const Clock& clock) : TVInstrument(log, clock) {
    // Defaults come first because BuildBounds reads the fret range they set.
    SetDefaults();
    BuildBounds();
}

void TVGuitar::SetDefaults() {
    TVInstrument::SetDefaults();
    lowestNote_ = activeLow_ = 40;
    highestNote_ = activeHigh_ = 88;
    fretMin_ = 0;
    fretMax_ = 19;
    strMin_ = 1;
    strMax_ = 6;
    dotSize_ = 15;
    SetPracticeRange(0, 24, 1, 6);
}

int TVGuitar::ShownFretMax() const {
    // At least one fret past fretMin_ is always shown, so the span in BuildBounds is never zero.
    return std::max(fretMax_, fretMin_ + 1);
}

void TVGuitar::BuildBounds() {
    const int w = width_;
    const int h = height_;
    const bool mirrored = options_[guitar_option::kMirror];
    const bool flipped = options_[guitar_option::kFlip];

    for (int r = 0; r < kStringCount; ++r) {
        // Row r is centred at h*(2r+1)/12: with h = 181 and r = 0 that is 15, moved to 14 when not
        // flipped and to 181 - 15 + 1 = 167 when flipped.
        int y = RoundDiv(static_cast<long long>(h) * (2 * r + 1), 12);
        if (flipped) {
            y = h - y + 1;
            if (r >= 2) {
                y -= 1;
            }
        } else {
            y -= 1;
        }
        At(stringLine_, r) = y;
    }

    const int fMin = fretMin_;
    const int fMax = ShownFretMax();
    const int span = At(kFretDistance, fMax) - At(kFretDistance, fMin);
    // Entries before the first shown fret stay at the board edge where frets start, 0 or w when
    // mirrored.
    fretLine_.fill(mirrored ? w : 0);
    // Frets past the shown maximum still get lines, placed beyond the far margin, so indexing
    // never reads unset entries.
    for (int j = fMin; j <= 25; ++j) {
        // Scales the table distance from fMin into the width between the margins; with fMin 0 and
        // fMax 15, fret 15 gets the full inner width and fMin gets 0.
        const int d = RoundDiv(static_cast<long long>(w - kLeftMargin - kRightMargin) *
                                   (At(kFretDistance, j) - At(kFretDistance, fMin)),
                               span);
        // FretLine(f) reads entry f + 1, so the first shown fret's line sits at the margin and its
        // cell runs from the board edge to it.
        At(fretLine_, j + 1) = mirrored ? w - kLeftMargin - d : kLeftMargin + d;
    }

    for (int s = 1; s <= kStringCount; ++s) {
        const int r = s - 1;
        int top = RoundDiv(static_cast<long long>(h) * 2 * r, 12);
        int bottom = RoundDiv(static_cast<long long>(h) * (2 * r + 2), 12);
        if (flipped) {
            // Flipped rows count from the bottom, so string 1 takes the lowest band.
            top = RoundDiv(static_cast<long long>(h) * (12 - 2 * r - 2), 12);
            bottom = RoundDiv(static_cast<long long>(h) * (12 - 2 * r), 12);
        }
        for (int k = 0; k <= kHighestFret; ++k) {
            const int index = IndexOf(s, k);
            GuitarPosition& p = At(positions_, index);
            if (k < fMin) {
                // Frets before the first shown one have no position; their marks stay.
                const GuitarPosition kept = p;
                p = GuitarPosition{};
                p.mark = kept.mark;
                p.packed = kept.packed;
                p.faint = kept.faint;
                continue;
            }
            const int before = FretLine(k - 1);
            const int line = FretLine(k);
            p.note = k + OpenPitch(s);
            p.string = s;
            p.fret = k;
            // min and max keep the cell well formed when mirrored lines run right to left.
            p.cell = {std::min(before, line), top, std::max(before, line), bottom};
            p.hit = p.cell;
            p.centreX = (p.cell.left + p.cell.right) / 2;
            p.centreY = (top + bottom) / 2;
            Rect dot = p.cell;
            // Trims both sides until the width is at most height + 1: a 60x30 cell shrinks 60, 58,
            // ..., 30, giving a 30-wide dot.
            while (dot.Width() > dot.Height() + 1) {
                ++dot.left;
                --dot.right;
            }
            p.dot = dot;
            // Flag word: open-string flag in the low bits, string from bit 12, fret from bit 16,
            // position index from bit 24.
            p.flags = (k == 0 ? kOpenStringFlag : 0u) | (static_cast<std::uint32_t>(s) << 12) |
                      (static_cast<std::uint32_t>(k) << 16) |
                      (static_cast<std::uint32_t>(index) << 24);
        }
    }
}

int TVGuitar::FretLine(int fret) const {
    if (fret < fretMin_) {
        // Frets before the first shown one collapse onto the board edge, matching the fill in
        // BuildBounds.
        return options_[guitar_option::kMirror] ? width_ : 0;
    }
    return At(fretLine_, std::min(fret, 25) + 1);
}

int TVGuitar::StringLine(int string) const {
    return At(stringLine_, Clamp(1, string, kStringCount) - 1);
}

int TVGuitar::PackedMarkSize() const {
    // The gap between the first two string lines less 3, capped at kMarkSizeCap.
    return std::min(std::abs(stringLine_[1] - stringLine_[0]) - 3, kMarkSizeCap);
}

// Resizes the dot to an a-by-a square, choosing the side by parity so it stays centred: width 10
// to 7 moves right, then left, then right, giving left + 1 and right - 2.
Rect TVGuitar::SizeMarkArea(const Rect& dot, int size) {
    const int a = std::min(size, kMarkSizeCap);
    Rect r = dot;
    while (r.Width() > a) {
        (r.Width() % 2 != 0) ? ++r.left : --r.right;
    }
    while (r.Width() < a) {
        (r.Width() % 2 != 0) ? --r.left : ++r.right;
    }
    while (r.Height() > a) {
        (r.Height() % 2 != 0) ? ++r.top : --r.bottom;
    }
    while (r.Height() < a) {
        (r.Height() % 2 != 0) ? --r.top : ++r.bottom;
    }
    return r;
}

void TVGuitar::SetSize(int width, int height) {
    // Negative sizes clamp to 0, and an unchanged size returns before rebuilding or raising
    // Changed.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) {
        return;
    }
    width_ = width;
    height_ = height;
    BuildBounds();
    Changed();
}

void TVGuitar::SetOption(int index, bool on) {
    if (index < 0 || index >= guitar_option::kCount || At(options_, index) == on) {
        return;
    }
    At(options_, index) = on;
    if (index == guitar_option::kPracticeOutline) {
        return;  // the practice outline is not drawn
    }
    // Only mirror and flip move positions; other options just repaint.
    if (index == guitar_option::kMirror || index == guitar_option::kFlip) {
        BuildBounds();
    }
    Changed();
}

bool TVGuitar::Option(int index) const {
    return index >= 0 && index < guitar_option::kCount && At(options_, index);
}

void TVGuitar::SetLook(const Look& look) {
    if (look == look_) {
        return;
    }
    look_ = look;
    Changed();
}

void TVGuitar::ApplyWoodLook(int wood) {
    const WoodLook wl = WoodLookFor(wood);
    Look look = look_;
    look.stringColour = wl.stringColour;
    look.inlayFill = wl.inlayFill;
    look.background = wl.background;
    SetLook(look);
    // Colours and the light-wood option are applied separately, so each can raise its own change.
    SetOption(guitar_option::kLightWood, wl.lightWood);
}

void TVGuitar::SetPracticeRange(int fretLow, int fretHigh, int stringLow, int stringHigh) {
    practiceFretLow_ = fretLow;
    practiceFretHigh_ = fretHigh;
    practiceStringLow_ = stringLow;
    practiceStringHigh_ = stringHigh;
}

bool TVGuitar::InPracticeRange(int string, int fret) const {
    // All four bounds are inclusive.
    return fret >= practiceFretLow_ && fret <= practiceFretHigh_ && string >= practiceStringLow_ &&
           string <= practiceStringHigh_;
}

bool TVGuitar::ValidPosition(int string, int fret) {
    return string >= 1 && string <= kStringCount && fret >= 0 && fret <= kHighestFret;
}

int TVGuitar::FindShown(int x, int y) const {
    // Scans shown frets first, then strings, so where hit areas overlap the lower fret and string
    // win; -1 means no position.
    for (int k = fretMin_; k <= ShownFretMax(); ++k) {
        for (int s = 1; s <= kStringCount; ++s) {
            const int index = IndexOf(s, k);
            const GuitarPosition& p = At(positions_, index);
            if (p.note > 0 && p.hit.Contains(x, y)) {
                return index;
            }
        }
    }
    return -1;
}

HitResult TVGuitar::HitTest(int x, int y) const {
    const int index = FindShown(x, y);
    if (index < 0) {
        return {};
    }
    const GuitarPosition& p = At(positions_, index);
    HitResult hit{p.note, p.flags};
    // A position outside the practice rectangle is flagged but still reported.
    if (!InPracticeRange(p.string, p.fret)) {
        hit.flags |= click::kOutsidePractice;
    }
    return hit;
}

// Copies only the inputs of layout and look; marks, hover and canvas are left out, and BuildBounds
// runs after the copy so the positions match.
std::unique_ptr<TVGuitar> TVGuitar::Sketch() const {
    auto sketch = std::make_unique<TVGuitar>(log_, clock_);
    sketch->look_ = look_;
    sketch->options_ = options_;
    sketch->fretMin_ = fretMin_;
    sketch->fretMax_ = fretMax_;
    sketch->width_ = width_;
    sketch->height_ = height_;
    sketch->BuildBounds();
    return sketch;
}

// ---- marks -------------------------------------------------------------------------------

int TVGuitar::GetGMark(int string, int fret) const {
    return ValidPosition(string, fret) ? At(positions_, IndexOf(string, fret)).mark : 0;
}

std::uint32_t TVGuitar::GetMarkz(int string, int fret) const {
    return ValidPosition(string, fret) ? At(positions_, IndexOf(string, fret)).packed : 0;
}

void TVGuitar::SetGMark(int string, int fret, int mark) {
    if (string < 1 || string > kStringCount) {
        return;
    }
    // An out-of-range string is ignored silently, while a bad fret or mark is logged.
    if (fret < 0 || fret > kHighestFret || mark < 0 || mark > mkLast) {
        Log("TVG.SGMk");
        return;
    }
    ChangePositionValue(IndexOf(string, fret), Layer::Enumerated, static_cast<std::uint32_t>(mark));
}

void TVGuitar::SetMarkz(int string, int fret, std::uint32_t packed) {
    if (string < 1 || string > kStringCount) {
        return;
    }
    if (fret < 0 || fret > kHighestFret) {
        Log("SetMarkz");
        return;
    }
    ChangePositionValue(IndexOf(string, fret), Layer::Packed, packed);
}

std::uint32_t TVGuitar::GetFaintMarkz(int string, int fret) const {
    return ValidPosition(string, fret) ? At(positions_, IndexOf(string, fret)).faint : 0;
}

void TVGuitar::SetFaintMarkz(int string, int fret, std::uint32_t packed) {
    if (ValidPosition(string, fret)) {
        ChangePositionValue(IndexOf(string, fret), Layer::Faint, packed);
    }
}

void TVGuitar::SetFaintMarks(const std::array<std::uint32_t, kPositionCount>& marks) {
    for (int i = 0; i < kPositionCount; ++i) {
        ChangePositionValue(i, Layer::Faint, At(marks, i));
    }
}

void TVGuitar::ClearFaintMarks() {
    for (int i = 0; i < kPositionCount; ++i) {
        ChangePositionValue(i, Layer::Faint, 0);
    }
}

void TVGuitar::ChangePositionValue(int index, Layer layer, std::uint32_t value) {
    GuitarPosition& p = At(positions_, index);
    const std::uint32_t old = layer == Layer::Packed  ? p.packed
                              : layer == Layer::Faint ? p.faint
                                                      : p.mark;
    if (old == value) {
        return;
    }
    // The hover marker is painted over the position, so it is removed before the erase and shown
    // again afterwards, without raising OnHover.
    const bool hoverHere = hovered_ == index;
    if (hoverHere) {
        RemoveHover(false);
    }
    auto store = [&](std::uint32_t v) {
        switch (layer) {
            case Layer::Packed:
                p.packed = v;
                break;
            case Layer::Faint:
                p.faint = v;
                break;
            case Layer::Enumerated:
                p.mark = static_cast<std::uint16_t>(v);
                break;
        }
    };
    // Replacing one nonzero value with another stores 0 and erases first, so the old picture is
    // gone before the new one is painted.
    if (old != 0 && value != 0) {
        store(0);
        ErasePosition(p);
    }
    store(value);
    if (value == 0) {
        ErasePosition(p);
    } else if (canvas_ != nullptr) {
        canvas_->PaintPosition(p);
    }
    if (hoverHere) {
        ShowHover(index);
    }
}

void TVGuitar::ErasePosition(GuitarPosition& p) {
    // The whole painted area comes back, the top row included: a mark on a small board can
    // reach it, and the board holds the right pixels there too.
    const Rect control{0, 0, width_, height_};
    // One pixel beyond the last painted area is restored, clipped to the control; painted is
    // cleared so a second erase restores nothing.
    const Rect area = p.painted.Grown(1).Intersected(control);
    p.painted = Rect{};
    if (canvas_ == nullptr) {
        return;
    }
    if (!area.Empty()) {
        canvas_->Restore(area);
    }
    // What remains on the position (the other kinds of mark) is shown again.
    if (p.mark != 0 || p.packed != 0 || p.faint != 0) {
        canvas_->PaintPosition(p);
    }
}

void TVGuitar::SetMark(int note, int mark) {
    if (mark < 0 || mark > mkLast) {
        Log("TVInstr.SetMark");
        return;
    }
    const int fMin = fretMin_;
    const int fMax = ShownFretMax();
    // Fold the note into the board by octaves.
    long long n = note;
    // The range spans the shown frets from the lowest open string to the highest one.
    const long long low = OpenPitch(kStringCount) + fMin;
    const long long high = OpenPitch(1) + fMax;
    if (n < low) {
        // Raises by the fewest octaves that reach low: with low 40, note 28 becomes 40 and note 27
        // becomes 51.
        n += 12 * ((low - n + 11) / 12);
    }
    if (n > high) {
        n -= 12 * ((n - high + 11) / 12);
    }
    for (int k = fMin; k <= fMax; ++k) {
        for (int s = 1; s <= kStringCount; ++s) {
            const int index = IndexOf(s, k);
            if (At(positions_, index).note != n) {
                continue;
            }
            ChangePositionValue(index, Layer::Enumerated, static_cast<std::uint32_t>(mark));
            // Without AllPositions only the first match, lowest fret then lowest string, is
            // marked.
            if (!AllPositions) {
                return;
            }
        }
    }
}

void TVGuitar::ClearMarks() {
    // Visits shown frets only, so marks kept on frets before fretMin_ survive; ClearAllMarks
    // visits every position.
    for (int k = fretMin_; k <= ShownFretMax(); ++k) {
        for (int s = 1; s <= kStringCount; ++s) {
            const GuitarPosition& p = At(positions_, IndexOf(s, k));
            if (p.mark != 0) {
                SetGMark(s, k, 0);
            }
            if (p.packed != 0) {
                SetMarkz(s, k, 0);
            }
            if (p.faint != 0) {
                SetFaintMarkz(s, k, 0);
            }
        }
    }
}

void TVGuitar::ClearAllMarks() {
    const int wasHovered = hovered_;
    // All three layers are zeroed before ErasePosition, so it only restores and repaints nothing;
    // the marker is then shown again at the same place.
    RemoveHover(false);
    for (GuitarPosition& p : positions_) {
        if (p.mark == 0 && p.packed == 0 && p.faint == 0) {
            continue;
        }
        p.mark = 0;
        p.packed = 0;
        p.faint = 0;
        ErasePosition(p);
    }
    if (wasHovered >= 0) {
        ShowHover(wasHovered);
    }
}

// ---- hover and mouse ---------------------------------------------------------------------

void TVGuitar::SetHover(bool on) {
    hover_ = on;
    if (!on) {
        // Turning hover off removes any marker and reports -1.
        RemoveHover(true);
    }
}

void TVGuitar::SetHoverStyle(int style) {
    if (style == hoverStyle_) {
        return;
    }
    const int wasHovered = hovered_;
    // The marker is redrawn in the new style at the same position.
    RemoveHover(false);
    hoverStyle_ = style;
    if (wasHovered >= 0) {
        ShowHover(wasHovered);
    }
}

void TVGuitar::RemoveHover(bool raiseEvent) {
    if (hovered_ < 0) {
        return;
    }
    const Rect area = hoverArea_;
    // State is cleared before restoring, so a callback raised during the restore sees no hover.
    hovered_ = -1;
    hoverArea_ = Rect{};
    if (canvas_ != nullptr && !area.Empty()) {
        canvas_->Restore(area);
    }
    if (raiseEvent && OnHover) {
        OnHover(-1);
    }
}

void TVGuitar::ShowHover(int index) {
    hovered_ = index;
    // Without a canvas the area is empty, so a later removal restores nothing.
    hoverArea_ = canvas_ != nullptr ? canvas_->PaintHover(At(positions_, index)) : Rect{};
}

void TVGuitar::MouseMove(int x, int y) {
    if (OnMouseMove) {
        OnMouseMove(x, y);
    }
    // Records the time HideHoverAfter measures idleness from.
    lastActivity_ = clock_.TickMs();
    if (!hover_) {
        RemoveHover(true);
        return;
    }
    const int index = FindShown(x, y);
    // The same position, or still no position, causes no repaint and no event.
    if (index == hovered_) {
        return;
    }
    RemoveHover(false);
    if (index >= 0) {
        ShowHover(index);
    }
    if (OnHover) {
        OnHover(index >= 0 ? At(positions_, index).note : -1);
    }
}

void TVGuitar::SetPaintedArea(int index, const Rect& area) {
    if (ValidIndex(index)) {
        At(positions_, index).painted = area;
    }
}

void TVGuitar::RefreshHover() {
    if (hovered_ >= 0) {
        ShowHover(hovered_);
    }
}

void TVGuitar::MouseLeave() {
    RemoveHover(true);
}

void TVGuitar::HideHoverAfter(int ms) {
    // Removes the marker only after more than ms milliseconds without a move or press.
    if (hovered_ >= 0 && clock_.TickMs() - lastActivity_ > ms) {
        RemoveHover(true);
    }
}

void TVGuitar::MouseDown(int x, int y, std::uint32_t button, bool shift, bool ctrl, bool enabled) {
    lastActivity_ = clock_.TickMs();
    const HitResult hit = HitTest(x, y);
    // A click that hits no position returns before any flags are built or OnClick is raised.
    if (hit.note == 0) {
        return;
    }
    // The position's flags are combined with the button and with each condition below; a disabled
    // widget still reports the click.
    std::uint32_t flags = hit.flags | button;
    if (!enabled) {
        flags |= click::kDisabled;
    }
    if (!NoteInSet(hit.note)) {
        flags |= click::kOutsidePractice;
    }
    if (hit.note < lowestNote_ || hit.note > highestNote_) {
        flags |= click::kOutsideRange;
    }
    if (IsBlackKeyPitch(hit.note)) {
        flags |= click::kBlackKeyOrOpen;
    }
    if (shift) {
        flags |= click::kShift;
    }
    if (ctrl) {
        flags |= click::kCtrl;
    }
    if (OnClick) {
        OnClick(x, y, hit.note, flags);
    }
}

}  // namespace kelwise
