#pragma once
// A chord in standard notation and on the piano keyboard: the notes a chord record sounds, from
// the lowest string up, each spelled from the chord's root (its letter counts the tone's degree
// up from the root's letter), and how the staff and the keyboard views show them.
//
// Guitar music is written an octave above the sound, in the treble clef; the chord stands as one
// stack of whole notes with its name below. The keyboard shows whole octaves around the chord
// with its sounding keys marked, the root's in their own colour.

#include <string>
#include <vector>

#include "chords/chord_record.h"
#include "music/note_names.h"
#include "music/note_obj.h"
#include "views/keyboard.h"
#include "views/staff.h"

namespace kelwise {

struct ChordTone {
    int pitch = 0;  // the sounding MIDI note
    Spelling spelling;
    bool root = false;
};

struct ChordNotation {
    // Low to high.
    std::vector<ChordTone> tones;
    // "Cmaj7"; empty for a record without a chord type.
    std::string name;
    Notation notation = Notation::English;

    bool Empty() const { return tones.empty(); }
};

// The notes `chord` sounds where its record puts it (`Fret`), moved by `transposition`
// semitones, named in `notation`. A record without a chord type names its tones as the plain
// intervals above the root (minor second Db, tritone Gb, minor sixth Ab above C); a record that
// sounds no string gives no tones.
ChordNotation ChordNotationOf(const TDAXChord& chord, int transposition, Notation notation);

// The note as guitar music writes it: an octave above the sound.
TNoteObj WrittenNote(const ChordTone& tone);
// "C#", "Sib", "H" ...
std::string ToneName(const ChordNotation& chord, const ChordTone& tone);

struct StaffLayout {
    // Writes the tones' names right of the heads, and the chord's name below.
    bool toneNames = true;
    bool chordName = true;
    // The height of a text in the staff's font.
    int textHeight = 12;
};

// Shows the chord on `staff` (which keeps its size): a treble staff with the chord stacked and
// the whole drawing moved up or down so that it stands in the middle of the room above the name.
// The drawing counts as reaching from the low E string's written E3 to the written E6 of the
// twelfth fret at least, so that most chords leave the staff where it was.
void ShowOnStaff(TORBStaff& staff, const ChordNotation& chord, const StaffLayout& layout);
// The height a staff needs to show the chord whole, with a few pixels to spare.
int StaffHeightFor(const ChordNotation& chord, const StaffLayout& layout);

// The keyboard's range for the chord: from the C at or below its lowest note to the B at or
// above its highest, at least two octaves.
struct KeyRange {
    int low = 48;
    int high = 71;
};
KeyRange KeyRangeFor(const ChordNotation& chord);
// Shows the chord on `keyboard`: its range, and its keys marked (roots as roots).
void ShowOnKeyboard(TVKeyboard& keyboard, const ChordNotation& chord);

}  // namespace kelwise
