#pragma once
// Chord tones spelled from the chord's root. A tone's letter is the root's letter moved up by the
// tone's degree (third, fifth, seventh, ninth ...), and its accidental is whatever makes the
// pitch: A major reads A C# E, C7#9 C E G Bb D#, C dim7 C Eb Gb Bbb, whether the chord's name is
// spelled with sharps or flats. Only the root follows the chord's sharp-or-flat choice.

#include <string>
#include <string_view>

#include "music/note_names.h"

namespace kelwise {

// The degree (1 root, 3 third, 5 fifth, 7 seventh, 9, 11, 13; 2, 4 and 6 for added tones) that
// the tone `semitones` above the root has in chords of `type` ("maj", "m7", "7#9", "dim7" ...).
// The type decides the readings that differ: 3 semitones are the sharp ninth of a "#9" type and
// the minor third otherwise, 9 the double-flat seventh of "dim7", 8 the sharp fifth of augmented
// and "#5" types, 6 the sharp eleventh of "#11" types and the flat fifth otherwise.
int ChordToneDegree(std::string_view type, int semitones);

// The spelling of a chord's root as its name shows it in `notation`: `SpellPitch`, except that
// German names pitch class 10 "B" (B flat) in both spellings, so its letter is B there.
Spelling ChordRootSpelling(Notation notation, int rootPitch, bool sharp);

// The tone `semitones` above `root` that is the chord's `degree`. A degree that cannot reach the
// pitch within a double sharp or flat gives the pitch's plain spelling instead.
Spelling SpellChordTone(Spelling root, int semitones, int degree);

// Both steps at once: the tone `semitones` above the root `rootPitch` of a chord of `type` whose
// name is spelled with `sharp`.
Spelling SpellChordTone(Notation notation, std::string_view type, int rootPitch, bool sharp,
                        int semitones);

// The name of a spelled note: the natural's name and "b", "#", "bb" or "##". German B flat is "B"
// and every other B is "H" with its accidental ("Hbb" is B double flat).
std::string SpelledNoteName(Notation notation, Spelling spelling);

// The pitch class a spelling names.
int PitchClassOf(Spelling spelling);

}  // namespace kelwise
