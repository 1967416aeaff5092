/*
 * Lays out a single-clef music staff. It stores notes, spacers, texts and click hot spots,
 * computes each note's y from its diatonic step, and turns that state into staff lines and glyphs
 * (clef, ledger lines, heads, accidentals) with offsetY_ added only at that point. Notes enter
 * through AddNote and Append, which choose the x, decide whether a chord tone is displaced
 * sideways, refresh the naturals and give a new accidental a free column. Each setter that moves
 * notes re-places them before calling OnChanged. MouseDown forwards presses to the hot spot
 * callback, and NoteAt finds the head under a point.
 */
#include "views/staff.h"

#include <algorithm>
#include <cstdlib>

#include "music/pitch.h"

namespace kelwise {

namespace {

// Ledger lines reach this far beyond a note head on either side.
constexpr int kLedgerLeft = 4;
// A ledger spans from 4 left of the head's x to 17 right of it, wider than the 13-pixel head: a
// head at x 40 gets a line from 36 to 57.
constexpr int kLedgerRight = 17;
// The steps (above middle C) of the first ledger lines outside each staff.
constexpr int kTrebleFirstLedgerAbove = 12;
// Steps count from middle C, two per staff line. Treble ledgers above start at 12, and below at 0,
// middle C itself; bass ledgers start at 0 above and -12 below.
constexpr int kBassFirstLedgerBelow = -12;
// Accidentals this many steps apart or closer would touch.
constexpr int kAccidentalReach = 5;
// A press this close to a note head still hits it.
constexpr int kHeadSlack = 2;
// The clefs' top edges relative to the staff lines they curl around.
constexpr int kTrebleAboveLine4 = 38;
constexpr int kBassAboveLine2 = 9;
constexpr int kClefX = 4;
constexpr int kLabelDx = 6;

}  // namespace

// Glyph sizes in pixels; DrawnBottom and NoteAt use the heights, and a symbol not listed gives 0
// by 0.
SymbolSize SizeOf(StaffSymbol symbol) {
    switch (symbol) {
        case StaffSymbol::WholeNote:
            return {13, 8};
        case StaffSymbol::DSharp:
            return {10, 24};
        case StaffSymbol::Sharp:
            return {8, 24};
        case StaffSymbol::Natural:
            return {6, 27};
        case StaffSymbol::Flat:
            return {7, 24};
        case StaffSymbol::Treble:
            return {23, 61};
        case StaffSymbol::Bass:
            return {25, 30};
    }
    return {0, 0};
}

int TStaffNote::HeadX() const {
    // Only the head moves by kDisplacement; NoteGlyphs measures accidentals from the plain x.
    return x + (displaced ? TORBStaff::kDisplacement : 0);
}

TORBStaff::TORBStaff() = default;

void TORBStaff::SetStaffType(TStaffType type) {
    // A clef change moves every note's y, so notes are re-placed before observers hear of it.
    staffType_ = type;
    PlaceNotes();
    Changed();
}

void TORBStaff::SetLineH(int lineH) {
    // Clamped to 1: with 0 every line and note would share one y.
    lineH_ = std::max(lineH, 1);
    PlaceNotes();
    Changed();
}

void TORBStaff::SetBgColor(Colour colour) {
    bgColor_ = colour;
    Changed();
}

void TORBStaff::SetSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    PlaceNotes();
    Changed();
}

void TORBStaff::SetOffsetY(int dy) {
    // Stored note y values exclude the offset, so nothing is re-placed, and an equal value skips
    // the notification.
    if (dy != offsetY_) {
        offsetY_ = dy;
        Changed();
    }
}

int TORBStaff::LineY(int line) const {
    return height_ / 2 - 2 * lineH_ + (line - 1) * lineH_;
}

int TORBStaff::NoteY(int step) const {
    const int s = step - kMiddleCStep;
    const int half = std::abs(s) / 2;
    const bool odd = s % 2 != 0;
    const int middle = height_ / 2;
    if (staffType_ == TStaffType::stTreble) {
        return s >= 0 ? middle - lineH_ * (half - 3) - (odd ? lineH_ / 2 : 0)
                      : middle + lineH_ * (half + 3) + (odd ? lineH_ / 2 : 0);
    }
    return s >= 0 ? middle - lineH_ * (half + 3) - (odd ? lineH_ / 2 : 0)
                  : middle + lineH_ * (half - 3) + (odd ? (lineH_ + 1) / 2 : 0);
}

// Ledger steps run outward from the first ledger to the note, two steps apart so only lines count.
// In treble, step s 16 gives 12, 14, 16, and s -3 gives 0 and -2. Notes inside the staff get none.
std::vector<int> TORBStaff::LedgerSteps(int step) const {
    const int s = step - kMiddleCStep;
    const bool treble = staffType_ == TStaffType::stTreble;
    const int firstAbove = treble ? kTrebleFirstLedgerAbove : 0;
    const int firstBelow = treble ? 0 : kBassFirstLedgerBelow;
    std::vector<int> steps;
    for (int ledger = firstAbove; ledger <= s; ledger += 2) {
        steps.push_back(ledger + kMiddleCStep);
    }
    for (int ledger = firstBelow; ledger >= s; ledger -= 2) {
        steps.push_back(ledger + kMiddleCStep);
    }
    return steps;
}

// Only y depends on clef, line height and size; x, displacement and accidental columns stay as
// Append set them.
void TORBStaff::PlaceNotes() {
    for (TStaffNote& note : notes_) {
        note.y = NoteY(note.note.Step());
    }
}

void TORBStaff::AddNote(int midiNote, bool sharps) {
    // MIDI 0 is refused along with values above 127, before any note is built.
    if (midiNote < 1 || midiNote > 127) {
        return;
    }
    TNoteObj note;
    note.SetPitch(midiNote, sharps);
    AddNote(note);
}

void TORBStaff::AddNote(const TNoteObj& note) {
    if (note.Pitch() < 1 || note.Pitch() > 127) {
        return;
    }
    TStaffNote staffNote;
    staffNote.note = note;
    Append(staffNote);
}

void TORBStaff::AddSpacer() {
    TStaffNote spacer;
    // A spacer takes the next column and becomes the start of a new chord. It stays empty, so no
    // head, ledger or accidental is drawn for it and it does not change naturals.
    spacer.x = notes_.empty() ? kFirstNoteX : notes_.back().x + kNoteStep;
    chordStart_ = notes_.size();
    notes_.push_back(spacer);
    Changed();
}

void TORBStaff::Append(TStaffNote note) {
    if (notes_.empty()) {
        note.x = kFirstNoteX;
    } else {
        const TStaffNote& previous = notes_.back();
        // In Vertical mode a note stacks on the previous x as a chord tone; otherwise it moves
        // kNoteStep right and starts a new chord at its own index.
        note.x = Vertical ? previous.x : previous.x + kNoteStep;
        if (!Vertical) {
            chordStart_ = notes_.size();
        }
        // Displacement alternates: a head is moved only when the previous head is neither
        // displaced nor empty, at most one step away and under 5 semitones apart. Stacking C, D, E
        // displaces D but not E.
        note.displaced = Vertical && !previous.displaced && !previous.Empty() &&
                         std::abs(note.note.Pitch() - previous.note.Pitch()) < 5 &&
                         std::abs(note.note.Step() - previous.note.Step()) < 2;
    }
    note.y = NoteY(note.note.Step());
    notes_.push_back(note);
    // Recomputed for every note, each from the notes before it; PlaceAccidental then looks only at
    // the new note.
    UpdateNaturals();
    if (notes_.back().HasSign()) {
        PlaceAccidental(notes_.size() - 1);
    }
    Changed();
}

// A note without accidental shows a natural when the nearest earlier non-empty note of the same
// letter (step mod 7) had one. The search stops at that match and is not reset by spacers: C#, C,
// C puts a natural on the second C only.
void TORBStaff::UpdateNaturals() {
    for (std::size_t i = 0; i < notes_.size(); ++i) {
        TStaffNote& note = notes_[i];
        note.natural = false;
        if (note.Empty() || note.note.Accidental() != 0) {
            continue;
        }
        const int letter = Modulo(note.note.Step(), 7);
        for (std::size_t j = i; j-- > 0;) {
            const TStaffNote& earlier = notes_[j];
            if (!earlier.Empty() && Modulo(earlier.note.Step(), 7) == letter) {
                note.natural = earlier.note.Accidental() != 0;
                break;
            }
        }
    }
}

void TORBStaff::PlaceAccidental(std::size_t index) {
    // Every sign of the same chord near enough to touch takes a column; this one gets the
    // nearest free column left of the notes. Signs stand left of the whole chord, also for a
    // displaced head, where they would otherwise cover the head beside it.
    TStaffNote& note = notes_[index];
    std::vector<bool> taken;
    // Walking back stops at the first note with a smaller x, so only signs of the current chord
    // are counted.
    for (std::size_t j = index; j-- > 0;) {
        const TStaffNote& earlier = notes_[j];
        if (earlier.x < note.x) {
            break;
        }
        if (earlier.Empty() || !earlier.HasSign() ||
            std::abs(earlier.note.Step() - note.note.Step()) > kAccidentalReach) {
            continue;
        }
        // Columns are recovered from stored shifts, so every shift stays a multiple of
        // kAccidentalColumn.
        const std::size_t column =
            static_cast<std::size_t>(earlier.accidentalShift / kAccidentalColumn);
        if (taken.size() <= column) {
            taken.resize(column + 1, false);
        }
        taken[column] = true;
    }
    // The lowest free column wins: with columns 0 and 2 taken, this sign goes to column 1.
    std::size_t column = 0;
    while (column < taken.size() && taken[column]) {
        ++column;
    }
    note.accidentalShift = static_cast<int>(column) * kAccidentalColumn;
}

void TORBStaff::AddText(std::string text, int x, int y, int anchor) {
    // Texts beyond kMaxTexts are dropped without a notification.
    if (texts_.size() >= kMaxTexts) {
        return;
    }
    texts_.push_back({std::move(text), x, y, anchor});
    Changed();
}

void TORBStaff::AddLabel(std::string text) {
    // Labels stand kLabelDx right of the last note, with their bottom 2 pixels above the staff's
    // bottom edge; anchor 8 centres them horizontally.
    const int x = (notes_.empty() ? kFirstNoteX : notes_.back().x) + kLabelDx;
    AddText(std::move(text), x, height_ - 2, 8);
}

void TORBStaff::AddHotSpot(int halfWidth, void* P, int LParam) {
    if (hotSpots_.size() >= kMaxHotSpots) {
        return;
    }
    // Same x as AddLabel, so a hot spot added right after a label covers it; P and LParam are only
    // handed back to OnHotSpotClick.
    const int x = (notes_.empty() ? kFirstNoteX : notes_.back().x) + kLabelDx;
    hotSpots_.push_back({x, halfWidth, P, LParam});
}

void TORBStaff::ClearStaff() {
    notes_.clear();
    texts_.clear();
    hotSpots_.clear();
    chordStart_ = 0;
    Changed();
}

std::vector<StaffLine> TORBStaff::StaffLines() const {
    std::vector<StaffLine> lines;
    for (int line = 1; line <= 5; ++line) {
        // Five lines over the full width, shifted by offsetY_ here only.
        lines.push_back({0, width_ - 1, LineY(line) + offsetY_});
    }
    return lines;
}

StaffGlyph TORBStaff::Clef() const {
    if (staffType_ == TStaffType::stTreble) {
        return {StaffSymbol::Treble, kClefX, LineY(4) - kTrebleAboveLine4 + offsetY_};
    }
    return {StaffSymbol::Bass, kClefX, LineY(2) - kBassAboveLine2 + offsetY_};
}

std::vector<StaffLine> TORBStaff::LedgerLines(const TStaffNote& note) const {
    std::vector<StaffLine> lines;
    if (note.Empty()) {
        return lines;
    }
    const int x = note.HeadX();
    for (const int step : LedgerSteps(note.note.Step())) {
        const int y = NoteY(step) + offsetY_;
        // Ledgers come outward from the staff, so the first one more than a line height beyond the
        // widget ends the loop; the rest would lie farther out.
        if (y < -lineH_ || y > height_ + lineH_) {
            break;
        }
        lines.push_back({x - kLedgerLeft, x + kLedgerRight, y});
    }
    return lines;
}

std::vector<StaffGlyph> TORBStaff::NoteGlyphs(const TStaffNote& note) const {
    std::vector<StaffGlyph> glyphs;
    if (note.Empty()) {
        return glyphs;
    }
    const int y = note.y + offsetY_;
    glyphs.push_back({StaffSymbol::WholeNote, note.HeadX(), y - 4});
    // Signs are measured from the plain x minus the column shift, so a displaced head's sign still
    // stands left of the chord. A double flat is two flat glyphs 5 pixels apart.
    const int x = note.x - note.accidentalShift;
    switch (note.note.Accidental()) {
        case -2:
            glyphs.push_back({StaffSymbol::Flat, x - 14, y - 17});
            glyphs.push_back({StaffSymbol::Flat, x - 9, y - 17});
            break;
        case -1:
            glyphs.push_back({StaffSymbol::Flat, x - 11, y - 17});
            break;
        case 1:
            glyphs.push_back({StaffSymbol::Sharp, x - 12, y - 12});
            break;
        case 2:
            glyphs.push_back({StaffSymbol::DSharp, x - 12, y - 12});
            break;
        default:
            if (note.natural) {
                glyphs.push_back({StaffSymbol::Natural, x - 9, y - 14});
            }
            break;
    }
    return glyphs;
}

int TORBStaff::DrawnTop() const {
    const StaffGlyph clef = Clef();
    int top = std::min(clef.y, LineY(1) + offsetY_);
    for (const TStaffNote& note : notes_) {
        for (const StaffGlyph& glyph : NoteGlyphs(note)) {
            top = std::min(top, glyph.y);
        }
    }
    return top;
}

int TORBStaff::DrawnBottom() const {
    const StaffGlyph clef = Clef();
    int bottom = std::max(clef.y + SizeOf(clef.symbol).height, LineY(5) + offsetY_ + 1);
    for (const TStaffNote& note : notes_) {
        for (const StaffGlyph& glyph : NoteGlyphs(note)) {
            bottom = std::max(bottom, glyph.y + SizeOf(glyph.symbol).height);
        }
        for (const StaffLine& line : LedgerLines(note)) {
            bottom = std::max(bottom, line.y + 1);
        }
    }
    return bottom;
}

// Anchors 1..9 form a 3 by 3 grid. Anchor 8, width 20, height 10 at (100, 50) gives left 90 and
// top 40. Values outside 1..9 act as 5, centred on both axes.
void TORBStaff::TextTopLeft(int anchor, int x, int y, int width, int height, int& left, int& top) {
    if (anchor < 1 || anchor > 9) {
        anchor = 5;
    }
    const int column = (anchor - 1) % 3;  // 0: ends at x, 1: centred, 2: starts at x
    const int row = (anchor - 1) / 3;     // 0: top at y, 1: centred, 2: bottom at y
    left = column == 0 ? x - width : column == 1 ? x - width / 2 : x;
    top = row == 0 ? y : row == 1 ? y - height / 2 : y - height;
}

int TORBStaff::HotSpotAt(int x) const {
    // The first spot whose span x ± halfWidth holds x wins, edges included; y plays no part, and
    // -1 means none.
    for (std::size_t i = 0; i < hotSpots_.size(); ++i) {
        const TStaffHotSpot& spot = hotSpots_[i];
        if (x >= spot.x - spot.halfWidth && x <= spot.x + spot.halfWidth) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TORBStaff::NoteAt(int x, int y) const {
    const SymbolSize head = SizeOf(StaffSymbol::WholeNote);
    int found = -1;
    int nearest = 0;
    for (std::size_t i = 0; i < notes_.size(); ++i) {
        const TStaffNote& note = notes_[i];
        if (note.Empty()) {
            continue;
        }
        const int centre = note.y + offsetY_;
        const Rect area = Rect{note.HeadX(), centre - head.height / 2, note.HeadX() + head.width,
                               centre + head.height / 2}
                              .Grown(kHeadSlack);
        const int distance = std::abs(y - centre);
        // Among heads whose box, grown by kHeadSlack, holds the point, the vertically nearest
        // centre wins; a tie keeps the earlier note.
        if (area.Contains(x, y) && (found < 0 || distance < nearest)) {
            found = static_cast<int>(i);
            nearest = distance;
        }
    }
    return found;
}

void TORBStaff::MouseDown(int x, int /*y*/) {
    const int spot = HotSpotAt(x);
    // Nothing happens without a callback or a spot under x.
    if (spot >= 0 && OnHotSpotClick) {
        const TStaffHotSpot& hotSpot = hotSpots_[static_cast<std::size_t>(spot)];
        OnHotSpotClick(hotSpot.P, hotSpot.LParam);
    }
}

void TORBStaff::Changed() {
    if (OnChanged) {
        OnChanged();
    }
}

}  // namespace kelwise
