/*
 * Keeps a note's pitch, diatonic step and accidental consistent with each other. SetPitch derives
 * the step from a spelling, SetStep derives the pitch, and respelling moves the step while keeping
 * the pitch.
 */
#include "music/note_obj.h"

#include "music/note_names.h"
#include "music/pitch.h"

namespace kelwise {

namespace {

// FloorDiv and Modulo send negative steps to lower octaves; step 36 gives D, so the pitch is 2 + 5
// * 12 = 62.
int NaturalPitchOfStep(int step) {
    return NaturalPitchClass(Modulo(step, 7)) + FloorDiv(step, 7) * 12;
}

}  // namespace

void TNoteObj::SetPitch(int pitch, bool sharp) {
    const Spelling spelling = SpellPitch(pitch, sharp);
    pitch_ = pitch;
    accidental_ = spelling.accidental;
    step_ = FloorDiv(pitch, 12) * 7 + spelling.degree;
}

void TNoteObj::SetStep(int step, int accidental) {
    step_ = step;
    accidental_ = accidental;
    pitch_ = NaturalPitchOfStep(step) + accidental;
}

bool TNoteObj::Respell(int direction) {
    const int newStep = step_ + direction;
    const int newAccidental = pitch_ - NaturalPitchOfStep(newStep);
    if (newAccidental < -2 || newAccidental > 2) {
        return false;
    }
    step_ = newStep;
    accidental_ = newAccidental;
    return true;
}

bool TNoteObj::RespellDown() {
    return Respell(-1);
}
bool TNoteObj::RespellUp() {
    return Respell(+1);
}

}  // namespace kelwise
