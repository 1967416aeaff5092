#pragma once
// The chord of a detail panel on a staff and a piano keyboard (the Archive's and the Finder's).
// The page lays the two widgets out; the panel fills them and turns a press on a note head or a
// key into the note to sound, and the release into its end.

#include <functional>

#include <QWidget>

#include "app/core/chord_notation.h"
#include "views/keyboard_widget.h"
#include "views/staff_widget.h"

namespace kelwise {

class ChordNotationPanel {
  public:
    // The widgets are made as children of `parent`.
    explicit ChordNotationPanel(QWidget* parent);

    // Shows `chord`; a chord without notes leaves the staff empty and the keyboard unmarked.
    void Show(const ChordNotation& chord);
    void SetVisible(bool visible);
    const ChordNotation& Chord() const { return chord_; }

    StaffWidget* staff;
    KeyboardWidget* keyboard;

    // A press on a note head or a key, with the sounding MIDI note, and the release.
    std::function<void(int note)> OnNoteDown;
    std::function<void()> OnNoteUp;

  private:
    void NoteDown(int note);
    void NoteUp();

    ChordNotation chord_;
};

inline constexpr int kNotationStaffHeight = 130;
inline constexpr int kNotationKeyboardHeight = 90;

}  // namespace kelwise
