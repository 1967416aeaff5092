#pragma once
// TNoteMark: the enumerated fretboard marks (plain coloured dots, symbols, note, interval, degree,
// grade and finger labels), and how each one looks. The packed marks of music/mark_descriptor.h
// are the other kind of mark a position can carry.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/colours.h"
#include "music/note_names.h"

namespace kelwise {

enum TNoteMark : std::uint16_t {
#define KELWISE_NOTE_MARK(name) name,
#include "views/note_marks.inc"
#undef KELWISE_NOTE_MARK
};

inline constexpr int kNoteMarkCount = mkLast + 1;

// The name of a mark value ("mkFlat3"); empty outside 0..mkLast.
std::string_view NoteMarkName(int mark);

enum class MarkLook : std::uint8_t {
    None,          // mkClear and the headers that draw nothing (mkSymbols)
    PlainDot,      // a disc of the dot size, possibly small or crossed
    Symbol,        // a small shape on a white halo
    CrossOut,      // the muted-string cross before the fret line
    LabelledDisc,  // note, interval, degree, grade and finger labels on a disc
    TextOnly,      // a note name without a disc
    IntervalDisc,  // interval labels on a disc as wide as "P13"
};

struct NoteMarkStyle {
    MarkLook look = MarkLook::None;
    Colour fill;
    Colour outline;
    std::string label;
    // The disc grows until it holds the widest of these samples (LabelledDisc only).
    std::string widest;
    int symbol = 0;        // 1..7 for Symbol
    bool small = false;    // PlainDot at 3/5 of the dot size
    bool crossed = false;  // PlainDot one pixel smaller with a diagonal cross
};

// How `mark` looks with note names in `notation`. Values outside 0..mkLast look like mkClear.
NoteMarkStyle StyleOfNoteMark(int mark, Notation notation);

}  // namespace kelwise
