/*
 * Converts between note numbers and note text and backs a numeric note editor with it.
 * ParseNoteString reads text such as "C#4", adding 12 × (octave + 1) for the octave. NoteEditText
 * writes a value back with the octave from ScientificOctave. TNoteEdit shows values through
 * TextOf, parses typed text when focus leaves, and keeps a sharp-or-flat spelling taken from the
 * last step direction or the last typed accidental.
 */
#include "widgets/note_edit.h"

#include "base/numbers.h"
#include "base/text_util.h"
#include "music/pitch.h"
#include "widgets/qt_text.h"

namespace kelwise {

namespace {

constexpr std::string_view kLetters = "CDEFGAB";
// With no digit, "E" counts as octave 1, adding 24.
constexpr int kOctaveWithoutDigit = 1;

}  // namespace

int ScientificOctave(int value) {
    // 60 gives 4 and 72 gives 5.
    return FloorDiv(value, 12) - 1;
}

std::string NoteEditText(Notation notation, int value, bool sharp, bool showOctave) {
    std::string text(NoteName(notation, value, sharp));
    if (showOctave) {
        text += std::to_string(ScientificOctave(value));
    }
    return text;
}

std::optional<NoteStringValue> ParseNoteString(std::string_view text) {
    text = Trim(text);
    // At most a letter, an accidental and one digit, so octaves above 9 or below 0 cannot be
    // typed.
    if (text.empty() || text.size() > 3) {
        return std::nullopt;
    }
    // Only upper-case letters name notes; a lower-case "b" counts only as a flat sign after the
    // letter.
    const std::size_t letter = kLetters.find(text[0]);
    if (letter == std::string_view::npos) {
        return std::nullopt;
    }
    NoteStringValue note{kNaturalPitchClass[letter], 0};
    std::size_t at = 1;
    if (at < text.size() && (text[at] == '#' || text[at] == 'b')) {
        note.accidental = text[at] == '#' ? 1 : -1;
        note.value += note.accidental;
        ++at;
    }
    // Without a digit the lowest octave the editors offer.
    int octave = kOctaveWithoutDigit;
    if (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        octave = text[at] - '0';
        ++at;
    }
    note.value += 12 * (octave + 1);
    // Any trailing character rejects the whole text, as in "C44" or "C#x".
    if (at != text.size()) {
        return std::nullopt;
    }
    return note;
}

TNoteEdit::TNoteEdit(Scheduler& scheduler, ErrorLog& log, QWidget* parent)
    : TCustomNumEdit(scheduler, log, parent) {
    // A page step moves one octave.
    SetIncrementPage(12);
    SetRange(24, 84);
    SetValue(60);
    WriteValue();
}

void TNoteEdit::SetNotation(Notation notation) {
    notation_ = notation;
    WriteValue();
}

void TNoteEdit::SetShowOctave(bool show) {
    showOctave_ = show;
    WriteValue();
}

void TNoteEdit::SetSharp(bool sharp) {
    sharp_ = sharp;
    WriteValue();
}

bool TNoteEdit::Natural() const {
    switch (PitchClass(Value())) {
        case 1:
        case 3:
        case 6:
        case 8:
        case 10:
            return false;
        default:
            return true;
    }
}

std::string TNoteEdit::NoteString() const {
    // Always uses English names and the octave, whatever the display settings, so ParseNoteString
    // can read the result back.
    return NoteEditText(Notation::English, Value(), sharp_, true);
}

void TNoteEdit::SetNoteString(std::string_view text) {
    const auto note = ParseNoteString(text);
    if (!note) {
        return;
    }
    SetValue(note->value);
    // A natural note keeps the current sharp-or-flat choice.
    if (note->accidental != 0) {
        SetSharp(note->accidental > 0);
    }
}

std::string TNoteEdit::TextOf(int value) const {
    return NoteEditText(notation_, value, sharp_, showOctave_);
}

int TNoteEdit::Limit(int value) const {
    return LimitValue(value, ValueMin(), ValueMax(), loop_);
}

// When looping, a single step across an octave boundary wraps within the octave. Stepping down one
// from 60 (class 0) reaches 59 (class 11), which is returned as 71.
int TNoteEdit::StepTarget(int value, int delta) const {
    const int target = value + delta;
    if (loop_) {
        if (delta < 0 && PitchClass(value) == 0 && PitchClass(target) == 11) {
            return target + 12;
        }
        if (delta > 0 && PitchClass(value) == 11 && PitchClass(target) == 0) {
            return target - 12;
        }
    }
    return target;
}

void TNoteEdit::ValueChanging(int, int, int direction) {
    if (direction != 0) {
        // Stepping up spells with sharps, stepping down with flats; direction 0 keeps the current
        // spelling.
        sharp_ = direction > 0;
    }
}

void TNoteEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Text that does not parse leaves the value unchanged, and WriteValue then rewrites the field.
    if (EditorEnabled() && !ReadOnly()) {
        SetNoteString(ToBytes(text()));
        WriteValue();
    }
}

}  // namespace kelwise
