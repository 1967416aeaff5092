#pragma once
// TNoteEdit: a number editor for MIDI notes that shows note names in the notation it is given,
// spelling black keys with a sharp after a step up and with a flat after a step down, and with
// the octave number of scientific pitch notation (middle C, 60, reads "C4"; the low E string,
// 40, "E2").

#include <optional>
#include <string>
#include <string_view>

#include "music/note_names.h"
#include "widgets/num_edit.h"

namespace kelwise {

// The octave of a MIDI note in scientific pitch notation: value div 12 - 1.
int ScientificOctave(int value);

// The editor text for a note: its name in the notation, with its scientific octave when asked
// for.
std::string NoteEditText(Notation notation, int value, bool sharp, bool showOctave);

struct NoteStringValue {
    int value = 0;
    int accidental = 0;  // +1 "#", -1 "b", 0 none
};

// A note written as a letter of "CDEFGAB", then "#" or "b", then a scientific octave digit
// 0..9, the last two optional: the letter's pitch class + the accidental + 12 x (the digit + 1)
// ("Bb4" is 70, "E2" 40); without a digit octave 1. None for anything else.
std::optional<NoteStringValue> ParseNoteString(std::string_view text);

class TNoteEdit : public TCustomNumEdit {
  public:
    TNoteEdit(Scheduler& scheduler, ErrorLog& log, QWidget* parent = nullptr);

    Notation CurrentNotation() const { return notation_; }
    void SetNotation(Notation notation);
    bool ShowOctave() const { return showOctave_; }
    void SetShowOctave(bool show);
    // Steps past the ends wrap around, and a step across C or B stays in its octave.
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // Black keys are named with a sharp (or with a flat).
    bool Sharp() const { return sharp_; }
    void SetSharp(bool sharp);
    bool Flat() const { return !sharp_; }
    void SetFlat(bool flat) { SetSharp(!flat); }
    // The value is a white key.
    bool Natural() const;

    // The note in letters with its octave digit ("C#4"); writing one sets the value and the
    // spelling. Text that is not a note is ignored.
    std::string NoteString() const;
    void SetNoteString(std::string_view text);

  protected:
    std::string TextOf(int value) const override;
    int Limit(int value) const override;
    int StepTarget(int value, int delta) const override;
    void ValueChanging(int from, int to, int direction) override;
    bool ReadsItsText() const override { return false; }
    void focusOutEvent(QFocusEvent* event) override;

  private:
    Notation notation_ = Notation::English;
    bool showOctave_ = true;
    bool loop_ = false;
    bool sharp_ = true;
};

}  // namespace kelwise
