/*
 * Sounds at most one note at a time: each press first releases the held one, prepares the
 * profile's MIDI device and instrument, then sends a note-on; a release is a note-on of velocity
 * 0.
 */
#include "app/core/key_notes.h"

#include "app/core/app_context.h"
#include "practice/user_settings.h"

namespace kelwise {

KeyNotes::~KeyNotes() {
    KeyUp();
}

void KeyNotes::KeyDown(int note) {
    KeyUp();
    if (note < 0 || note > 127) {
        return;
    }
    const TDAXUser& user = context_.CurrentUser();
    context_.midiOut.PrepareMidiOut(Get(user, setting::kMidiDevice),
                                    Get(user, setting::kInstrument));
    context_.midiOut.SendNoteOn(note, kKeyboardChannel, kKeyboardVelocity);
    held_ = note;
}

void KeyNotes::KeyUp() {
    if (held_ >= 0) {
        context_.midiOut.SendNoteOn(held_, kKeyboardChannel, 0);
        held_ = -1;
    }
}

}  // namespace kelwise
