#include "app/core/chord_notation.h"

#include <algorithm>
#include <array>

#include "music/chord_spelling.h"
#include "music/pitch.h"

namespace kelwise {

namespace {

// Guitar music is written an octave above the sound.
constexpr int kWrittenOctave = 12;
constexpr int kHighestNote = 127;
// The degree of each interval above the root when no chord type says otherwise: seconds,
// thirds, the fourth, the fifth (also the diminished one), sixths and sevenths.
constexpr std::array<int, 12> kIntervalDegree = {1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 7};
constexpr int kOctave = 12;
constexpr int kSmallestKeyRange = 2 * kOctave - 1;
// Room around the drawing of a fitted staff, and between the heads and their names.
constexpr int kStaffMargin = 4;
// Every staff keeps room for the notes a guitar chord usually writes, from the low E string
// open (E3 written) to the high E string at the twelfth fret (E6 written), so that the staff
// stands at the same height whatever the chord.
constexpr int kFrameLowestStep = 30;
constexpr int kFrameHighestStep = 51;
constexpr int kNameGap = 4;

}  // namespace

ChordNotation ChordNotationOf(const TDAXChord& chord, int transposition, Notation notation) {
    ChordNotation result;
    result.notation = notation;
    if (chord.PlayedCount() == 0) {
        return result;
    }
    const int rootClass = PitchClass(chord.ChordRoot() + transposition);
    if (!chord.Name.empty()) {
        result.name = std::string(NoteName(notation, rootClass, chord.Sharp)) + chord.Name;
    }
    // Notes whose root is not known (the lowest note stands in for a root the text did not name)
    // take their plain spellings: the intervals above a stand-in root would spell the B of F and
    // B as C flat.
    const bool plain = chord.RootStandsIn && chord.NamedRoot < 0;
    const Spelling root = ChordRootSpelling(notation, rootClass, chord.Sharp);
    for (int string = kStringCount; string >= 1; --string) {
        if (chord.ColumnOf(string) < 0) {
            continue;
        }
        const int pitch = chord.PitchOf(string) + transposition;
        if (pitch < 0 || pitch + kWrittenOctave > kHighestNote) {
            continue;
        }
        const int semitones = PitchClass(pitch - rootClass);
        const int degree = chord.Name.empty() ? kIntervalDegree[static_cast<std::size_t>(semitones)]
                                              : ChordToneDegree(chord.Name, semitones);
        const Spelling spelling =
            plain ? SpellPitch(pitch, chord.Sharp) : SpellChordTone(root, semitones, degree);
        result.tones.push_back({pitch, spelling, semitones == 0});
    }
    std::stable_sort(result.tones.begin(), result.tones.end(),
                     [](const ChordTone& a, const ChordTone& b) { return a.pitch < b.pitch; });
    return result;
}

TNoteObj WrittenNote(const ChordTone& tone) {
    const int pitch = tone.pitch + kWrittenOctave;
    const int degree = Modulo(tone.spelling.degree, 7);
    const int accidental = tone.spelling.accidental;
    const int fromC = pitch - NaturalPitchClass(degree) - accidental;
    TNoteObj note;
    if (Modulo(fromC, kOctave) != 0) {
        // A spelling of another pitch class: the plain spelling then.
        note.SetPitch(pitch, accidental > 0);
        return note;
    }
    note.SetStep(FloorDiv(fromC, kOctave) * 7 + degree, accidental);
    return note;
}

std::string ToneName(const ChordNotation& chord, const ChordTone& tone) {
    return SpelledNoteName(chord.notation, tone.spelling);
}

namespace {

void AddNotes(TORBStaff& staff, const ChordNotation& chord) {
    staff.ClearStaff();
    staff.SetStaffType(TStaffType::stTreble);
    staff.Vertical = true;
    staff.SetOffsetY(0);
    for (const ChordTone& tone : chord.tones) {
        staff.AddNote(WrittenNote(tone));
    }
}

int NameRoom(const ChordNotation& chord, const StaffLayout& layout) {
    return layout.chordName && !chord.name.empty() ? layout.textHeight + 2 : 0;
}

struct Extent {
    int top;
    int bottom;
};

// What the staff draws, and the frame every staff keeps, without the vertical offset.
Extent DrawingExtent(const TORBStaff& staff) {
    const int halfHead = SizeOf(StaffSymbol::WholeNote).height / 2;
    return {
        std::min(staff.DrawnTop(), staff.NoteY(kFrameHighestStep) - halfHead) - staff.OffsetY(),
        std::max(staff.DrawnBottom(), staff.NoteY(kFrameLowestStep) + halfHead) - staff.OffsetY()};
}

}  // namespace

void ShowOnStaff(TORBStaff& staff, const ChordNotation& chord, const StaffLayout& layout) {
    AddNotes(staff, chord);
    const int room = staff.Height() - NameRoom(chord, layout);
    const Extent extent = DrawingExtent(staff);
    staff.SetOffsetY((room - (extent.bottom - extent.top)) / 2 - extent.top);

    const std::vector<TStaffNote>& notes = staff.Notes();
    if (layout.toneNames && !notes.empty()) {
        int right = 0;
        for (const TStaffNote& note : notes) {
            right = std::max(right, note.HeadX() + SizeOf(StaffSymbol::WholeNote).width);
        }
        // From the lowest note up, each name at its head or higher, clear of the one below.
        const int gap = std::max(layout.textHeight - 2, 1);
        int previous = 0;
        for (std::size_t i = 0; i < notes.size() && i < chord.tones.size(); ++i) {
            int y = notes[i].y + staff.OffsetY();
            if (i > 0) {
                y = std::min(y, previous - gap);
            }
            staff.AddText(ToneName(chord, chord.tones[i]), right + kNameGap, y, 6);
            previous = y;
        }
    }
    if (layout.chordName && !chord.name.empty()) {
        staff.AddLabel(chord.name);
    }
}

int StaffHeightFor(const ChordNotation& chord, const StaffLayout& layout) {
    // Any height will do to measure: the drawing's extent does not depend on it.
    TORBStaff staff;
    staff.SetSize(1, 400);
    AddNotes(staff, chord);
    const Extent extent = DrawingExtent(staff);
    return extent.bottom - extent.top + 2 * kStaffMargin + NameRoom(chord, layout);
}

KeyRange KeyRangeFor(const ChordNotation& chord) {
    if (chord.Empty()) {
        return {};
    }
    const int lowest = chord.tones.front().pitch;
    const int highest = chord.tones.back().pitch;
    KeyRange range;
    range.low = lowest - PitchClass(lowest);
    range.high = std::max(highest + 11 - PitchClass(highest), range.low + kSmallestKeyRange);
    range.high = std::min(range.high, kHighestNote);
    return range;
}

void ShowOnKeyboard(TVKeyboard& keyboard, const ChordNotation& chord) {
    TVKeyboard::Options options = keyboard.GetOptions();
    options.showNoteName = true;
    options.showNaturalOnly = true;
    options.notation = chord.notation;
    keyboard.SetOptions(options);
    keyboard.ClearMarks();
    const KeyRange range = KeyRangeFor(chord);
    keyboard.SetRange(range.low, range.high);
    for (const ChordTone& tone : chord.tones) {
        keyboard.SetMark(tone.pitch, tone.root ? key_mark::kRoot : key_mark::kNote);
    }
}

}  // namespace kelwise
