/*
 * Gives instrument views their shared behaviour: a table of 251 positions read in index order,
 * note and fret properties with their clamping, a 12-bit set of pitch classes, and mark storage.
 * Each change made here ends in Changed, which asks the attached canvas, if there is one, to
 * repaint everything. Fret property changes first rebuild the geometry through the virtual
 * BuildBounds.
 */
#include "views/instrument.h"

#include "base/numbers.h"
#include "music/pitch.h"

namespace kelwise {

TVInstrument::TVInstrument(ErrorLog& log, const Clock& clock) : log_(log), clock_(clock) {}

// Without a canvas the change stays in the model and nothing is repainted.
void TVInstrument::Changed() {
    if (canvas_ != nullptr) {
        canvas_->Invalidate();
    }
}

// Positions with note 0 are empty, so note 0 never matches; the result is the first mark met in
// index order.
int TVInstrument::GetMark(int note) const {
    // Index order is strings 1..6, frets ascending within a string.
    for (const GuitarPosition& p : positions_) {
        if (p.note != 0 && p.note == note && p.mark != 0) {
            return p.mark;
        }
    }
    return 0;
}

// Marks only the first position of `note` in index order and repaints the whole view; a note with
// no position changes nothing. The mark is stored in 16 bits.
void TVInstrument::SetMark(int note, int mark) {
    for (GuitarPosition& p : positions_) {
        if (p.note != 0 && p.note == note) {
            p.mark = static_cast<std::uint16_t>(mark);
            Changed();
            return;
        }
    }
}

// Bit n of noteSet_ stands for pitch class n; all twelve bits are set by default (0xFFF).
bool TVInstrument::NoteInSet(int note) const {
    return (noteSet_ >> PitchClass(note)) & 1u;
}

// Repaints only when the bit actually flips.
void TVInstrument::SetNoteInSet(int note, bool on) {
    const auto bit = static_cast<std::uint16_t>(1u << PitchClass(note));
    const std::uint16_t next = on ? (noteSet_ | bit) : (noteSet_ & ~bit);
    if (next != noteSet_) {
        noteSet_ = next;
        Changed();
    }
}

void TVInstrument::ClearPositionTable() {
    positions_.fill(GuitarPosition{});
    Changed();
}

int TVInstrument::GetProperty(int index) const {
    switch (index) {
        // The range reads back widened to natural notes.
        case 0:
            return IsBlackKeyPitch(lowestNote_) ? lowestNote_ - 1 : lowestNote_;
        case 1:
            return IsBlackKeyPitch(highestNote_) ? highestNote_ + 1 : highestNote_;
        case 2:
            return activeLow_;
        case 3:
            return activeHigh_;
        case 4:
            return fretMin_;
        case 5:
            return fretMax_;
        case 6:
            return strMin_;
        case 7:
            return strMax_;
        case 8:
            return dotSize_;
        default:
            return 0;
    }
}

// Each setting is clamped to its range, then the active range is pulled back inside the note
// range; for example, lowering the highest note to 59 also lowers activeHigh_ to 59. Unknown
// indices return before any repaint.
void TVInstrument::SetProperty(int index, int value) {
    switch (index) {
        case 0:
            lowestNote_ = Clamp(12, value, 108);
            break;
        case 1:
            highestNote_ = Clamp(12, value, 108);
            break;
        case 2:
            activeLow_ = value;
            break;
        case 3:
            activeHigh_ = value;
            break;
        case 4:
            fretMin_ = Clamp(0, value, 15);
            break;
        case 5:
            fretMax_ = Clamp(0, value, 24);
            break;
        case 6:
            strMin_ = Clamp(1, value, 6);
            break;
        case 7:
            strMax_ = Clamp(1, value, 6);
            break;
        case 8:
            dotSize_ = Clamp(2, value, 50);
            break;
        default:
            return;
    }
    activeLow_ = Clamp(lowestNote_, activeLow_, highestNote_);
    activeHigh_ = Clamp(lowestNote_, activeHigh_, highestNote_);
    // Fret changes move every cell, so the geometry is rebuilt before the repaint.
    if (index == 4 || index == 5) {
        BuildBounds();
    }
    Changed();
}

void TVInstrument::SetDefaults() {
    lowestNote_ = activeLow_ = 36;
    highestNote_ = activeHigh_ = 72;
    noteSet_ = 0xFFF;
}

void TVInstrument::ClearAllMarks() {
    for (GuitarPosition& p : positions_) {
        p.mark = 0;
        p.packed = 0;
        p.faint = 0;
    }
    Changed();
}

void TVInstrument::HideHoverAfter(int /*ms*/) {}

// Empty positions (note 0) are skipped, and the first position whose hit area holds the point
// wins.
HitResult TVInstrument::HitTest(int x, int y) const {
    for (const GuitarPosition& p : positions_) {
        if (p.note > 0 && p.hit.Contains(x, y)) {
            return {p.note, p.flags};
        }
    }
    return {};
}

// An out-of-range index returns a shared empty position, whose note is 0.
const GuitarPosition& TVInstrument::Position(int index) const {
    static const GuitarPosition kNone{};
    return ValidIndex(index) ? At(positions_, index) : kNone;
}

}  // namespace kelwise
