/*
 * Maps an enumerated mark number to its enumerator name and to the NoteMarkStyle a painter draws
 * from. StyleOfNoteMark tests the mark against consecutive ranges in ascending order, and each
 * test relies on the earlier ones having excluded lower marks. Family ranges go to helpers that
 * split the offset into a family, which sets the colours, and a member, which sets the label.
 */
#include "views/note_mark.h"

#include <array>

#include "base/numbers.h"
#include "music/pitch.h"
#include "views/palette.h"

namespace kelwise {

namespace {

// Expanding note_marks.inc with this macro gives each enumerator's name as a string, in
// declaration order.
constexpr std::array<std::string_view, kNoteMarkCount> kNames = {
#define KELWISE_NOTE_MARK(name) #name,
#include "views/note_marks.inc"
#undef KELWISE_NOTE_MARK
};

// Fills of the plain dots mkClear..mkPurple.
constexpr std::array<Colour, mkSymbols> kPlainFill = {
    palette::kWhite, palette::kSilver, palette::kWhite,  palette::kWhite,  palette::kWhite,
    palette::kRed,   palette::kWhite,  palette::kWhite,  palette::kSilver, palette::kGray,
    palette::kBlack, palette::kRed,    palette::kOrange, palette::kYellow, palette::kLime,
    palette::kGreen, palette::kAqua,   palette::kBlue,   palette::kFuchsia};

// Members after the Begin value of each interval family (End draws an empty disc).
constexpr std::array<const char*, 30> kIntervalLabel = {
    "R",   "R",   "m2",  "M2",  "m3",  "M3",  "P4",  "A4",  "d5",  "P5",
    "A5",  "m6",  "M6",  "d7",  "m7",  "M7",  "P8",  "m9",  "M9",  "A9",
    "m10", "M10", "P11", "A11", "d12", "P12", "A12", "m13", "M13", "A13"};

// Members per family: an offset of 27 in a note family gives family 2 and pitch class 3.
constexpr int kFamilySize = 12;
constexpr int kGradeFamilySize = 8;
constexpr int kFingerFamilySize = 7;
constexpr int kIntervalFamilySize = 32;

// widest is the label the disc must fit, so every mark of a family is drawn at the same disc size.
NoteMarkStyle Disc(Colour fill, Colour outline, std::string label, std::string widest) {
    NoteMarkStyle s;
    s.look = MarkLook::LabelledDisc;
    s.fill = fill;
    s.outline = outline;
    s.label = std::move(label);
    s.widest = std::move(widest);
    return s;
}

NoteMarkStyle NoteStyle(int mark, Notation notation) {
    // Odd families spell with sharps, families 2 and 3 are yellow, and families from 4 on are
    // labels without a disc. An offset of 27 gives family 2, pitch class 3, flat spelling and a
    // yellow disc.
    const int family = (mark - mkFlatNotes) / kFamilySize;
    const int pc = (mark - mkFlatNotes) % kFamilySize;
    const bool sharp = family % 2 == 1;
    const Colour fill = (family == 2 || family == 3) ? palette::kYellow : palette::kWhite;
    NoteMarkStyle s = Disc(fill, palette::kWhite, std::string(NoteName(notation, pc, sharp)),
                           std::string(WidestNoteSample(notation)));
    if (family >= 4) {
        s.look = MarkLook::TextOnly;
        s.fill = palette::kWhite;  // the label text colour
    }
    return s;
}

NoteMarkStyle GradeStyle(int mark) {
    static constexpr std::array<Colour, 12> kFill = {
        palette::kWhite,  palette::kRed,    palette::kYellow, palette::kYellow,
        palette::kWhite,  palette::kRed,    palette::kLime,   palette::kGreen,
        palette::kMaroon, palette::kSilver, palette::kAqua,   palette::kBlue};
    // The family picks the fill from kFill and the outline (white for 0, red for 1, yellow for 2,
    // black beyond); the member becomes a Roman numeral.
    const int family = (mark - mkGrades) / kGradeFamilySize;
    const int member = (mark - mkGrades) % kGradeFamilySize;
    Colour outline = palette::kWhite;
    if (family == 1) {
        outline = palette::kRed;
    } else if (family == 2) {
        outline = palette::kYellow;
    } else if (family >= 3) {
        outline = palette::kBlack;
    }
    return Disc(At(kFill, family), outline, RomanNumeral(member, false), "VII");
}

NoteMarkStyle FingerStyle(int mark) {
    // Members 0 to 6 read 0, 1, 2, 3, 4, T and no text; only family 3 gets a black outline.
    static constexpr std::array<const char*, 7> kLabel = {"0", "1", "2", "3", "4", "T", ""};
    static constexpr std::array<Colour, 4> kFill = {palette::kWhite, palette::kYellow,
                                                    palette::kRed, palette::kLime};
    const int family = (mark - mkN0) / kFingerFamilySize;
    const int member = (mark - mkN0) % kFingerFamilySize;
    return Disc(At(kFill, family), family == 3 ? palette::kBlack : palette::kWhite,
                At(kLabel, member), "333");
}

NoteMarkStyle IntervalStyle(int mark) {
    static constexpr std::array<Colour, 5> kFill = {
        palette::kWhite, palette::kWhite, palette::kYellow, palette::kRed, palette::kLime};
    const int family = (mark - mkInt_Begin) / kIntervalFamilySize;
    const int member = (mark - mkInt_Begin) % kIntervalFamilySize;
    NoteMarkStyle s;
    s.look = MarkLook::IntervalDisc;
    s.fill = At(kFill, family);
    s.outline = palette::kBlack;
    // Member 0 and member 31 get no label, and the others take kIntervalLabel[member - 1], so
    // member 5 reads m3. Every interval disc is sized for P13.
    if (member >= 1 && member <= static_cast<int>(kIntervalLabel.size())) {
        s.label = At(kIntervalLabel, member - 1);
    }
    s.widest = "P13";
    return s;
}

}  // namespace

std::string_view NoteMarkName(int mark) {
    // Marks out of range give an empty view.
    return (mark >= 0 && mark < kNoteMarkCount) ? At(kNames, mark) : std::string_view();
}

NoteMarkStyle StyleOfNoteMark(int mark, Notation notation) {
    NoteMarkStyle s;
    // mkClear and below, mkSymbols itself and anything past the table keep the default-constructed
    // style.
    if (mark <= mkClear || mark >= kNoteMarkCount || mark == mkSymbols) {
        return s;
    }
    if (mark < mkSymbols) {
        s.look = MarkLook::PlainDot;
        // Plain dots index kPlainFill by the mark itself, so the table follows the order of the
        // marks.
        s.fill = At(kPlainFill, mark);
        s.outline = palette::kBlack;
        s.small = mark == mkSmallWhite;
        s.crossed = mark == mkCross || mark == mkRedCross;
        return s;
    }
    if (mark <= mkSym7) {
        s.look = MarkLook::Symbol;
        // The symbol number counts from mkSymbols and selects shape and fill in the painter.
        s.symbol = mark - mkSymbols;
        s.outline = palette::kBlack;
        return s;
    }
    if (mark == mkCrossOut) {
        s.look = MarkLook::CrossOut;
        s.fill = palette::kWhite;
        s.outline = palette::kBlack;
        return s;
    }
    if (mark < mk_W_IntvNotes) {
        return NoteStyle(mark, notation);
    }
    if (mark < mk_W_DegreeNotes) {
        // Interval-note and degree-note marks name their pitch class from their own rows with flat
        // spelling; degree-note families also choose the fill.
        const int pc = (mark - mk_W_IntvNotes) % kFamilySize;
        return Disc(palette::kWhite, palette::kWhite,
                    std::string(NoteNameIn(kIntervalRow, pc, false)), "M7");
    }
    if (mark < mkGradeEmpty) {
        static constexpr std::array<Colour, 3> kFill = {palette::kWhite, palette::kYellow,
                                                        palette::kLime};
        const int family = (mark - mk_W_DegreeNotes) / kFamilySize;
        const int pc = (mark - mk_W_DegreeNotes) % kFamilySize;
        return Disc(At(kFill, family), palette::kWhite,
                    std::string(NoteNameIn(kDegreeRow, pc, false)), "bVII");
    }
    if (mark < mkGrades) {
        static constexpr std::array<Colour, 5> kFill = {
            palette::kWhite, palette::kWhite, palette::kYellow, palette::kRed, palette::kLime};
        // The offset from mkGradeEmpty picks the fill; mkGradeEmpty itself shows no text and the
        // rest show B.
        return Disc(At(kFill, mark - mkGradeEmpty), palette::kWhite,
                    mark == mkGradeEmpty ? "" : "B", "VII");
    }
    if (mark < mkN0) {
        return GradeStyle(mark);
    }
    if (mark < mkInt_First) {
        return FingerStyle(mark);
    }
    if (mark >= mkInt_Begin && mark <= mkInt_L_End) {
        return IntervalStyle(mark);
    }
    // mkInt_First, mkInt_Last and mkLast are markers of the table, drawn as a plain white dot.
    s.look = MarkLook::PlainDot;
    s.fill = palette::kWhite;
    s.outline = palette::kBlack;
    return s;
}

}  // namespace kelwise
