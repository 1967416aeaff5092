/*
 * Fills a staff and a keyboard widget with one chord and turns presses on them into notes to
 * sound. The widgets are children of the parent it is given, and the panel only keeps pointers to
 * them. Show stores the chord and passes it to both widgets. A note head press is mapped to that
 * tone's pitch and a key press gives its note directly; both go to OnNoteDown and OnNoteUp, which
 * may be unset.
 */
#include "app/window/chord_notation_panel.h"

#include <QFontMetrics>

#include "chords/picture_text.h"

namespace kelwise {

namespace {

// The staff's texts as the pictures of the pages write them.
constexpr int kTextPoints = 7;

}  // namespace

ChordNotationPanel::ChordNotationPanel(QWidget* parent)
    : staff(new StaffWidget(parent)), keyboard(new KeyboardWidget(parent)) {
    staff->setFont(PictureFont(kTextPoints, false));
    staff->setFixedHeight(kNotationStaffHeight);
    staff->setMinimumWidth(120);
    staff->setToolTip("Click a note to hear it");
    keyboard->setFont(PictureFont(kTextPoints, false));
    keyboard->setFixedHeight(kNotationKeyboardHeight);
    keyboard->setMinimumWidth(120);
    keyboard->setToolTip("Click a key to hear it");
    keyboard->setCursor(Qt::PointingHandCursor);

    // A note index that is negative or past the chord's tones sounds nothing.
    staff->OnNoteDown = [this](int index) {
        if (index >= 0 && index < static_cast<int>(chord_.tones.size())) {
            NoteDown(chord_.tones[static_cast<std::size_t>(index)].pitch);
        }
    };
    staff->OnNoteUp = [this](int) { NoteUp(); };
    keyboard->Keyboard().OnKeyDown = [this](int key) {
        if (key >= 0) {
            NoteDown(key);
        }
    };
    keyboard->Keyboard().OnKeyUp = [this](int) { NoteUp(); };
    // An empty chord fills both widgets before the first real chord arrives.
    Show(ChordNotation{});
}

void ChordNotationPanel::Show(const ChordNotation& chord) {
    chord_ = chord;
    StaffLayout layout;
    // The text height comes from the 7-point font set above, so the staff layout matches the
    // pictures' text.
    layout.textHeight = QFontMetrics(staff->font()).height();
    staff->Staff().SetSize(staff->width(), staff->height());
    ShowOnStaff(staff->Staff(), chord_, layout);
    ShowOnKeyboard(keyboard->Keyboard(), chord_);
}

void ChordNotationPanel::SetVisible(bool visible) {
    staff->setVisible(visible);
    keyboard->setVisible(visible);
}

void ChordNotationPanel::NoteDown(int note) {
    if (OnNoteDown) {
        OnNoteDown(note);
    }
}

void ChordNotationPanel::NoteUp() {
    if (OnNoteUp) {
        OnNoteUp();
    }
}

}  // namespace kelwise
