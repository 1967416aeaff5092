/*
 * Turns one chord record into a text report: the record as written back, the name in four
 * notations, frets and fingers, the sounding notes from string 6 to 1, then a line for each
 * string. ChordReport reads the record into a chord and takes every value from it, and the two
 * helpers format pitch names and notation labels.
 */
#include "app/chord_report.h"

#include <sstream>

#include "base/numbers.h"
#include "chords/chord_record.h"
#include "music/chord_spelling.h"
#include "music/note_names.h"
#include "music/pitch.h"

namespace kelwise {

namespace {

// Scientific pitch name of a spelled note: MIDI 60 is C4, and also B#3; the octave is that of the
// natural the accidental alters.
std::string PitchName(int pitch, Spelling spelling) {
    // The accidental is removed before the octave is taken: B#3 at MIDI 60 with +1 gives
    // FloorDiv(59, 12) - 1 = 3, and C at 60 gives 5 - 1 = 4; FloorDiv keeps pitches below 0
    // rounding down.
    return SpelledNoteName(Notation::English, spelling) +
           std::to_string(FloorDiv(pitch - spelling.accidental, 12) - 1);
}

const char* NotationLabel(Notation n) {
    switch (n) {
        case Notation::English:
            return "English";
        case Notation::Italian:
            return "Italian";
        case Notation::French:
            return "French";
        case Notation::German:
            return "German";
    }
    // Reached only for a value outside the four named notations.
    return "";
}

}  // namespace

std::string ChordReport(std::string_view record) {
    TDAXChord chord;
    chord.FromText(record);
    std::ostringstream out;
    out << "Record:   " << chord.ToText() << "\n";
    out << "Names:   ";
    for (Notation n : {Notation::English, Notation::Italian, Notation::French, Notation::German}) {
        out << " " << NotationLabel(n) << " " << chord.DisplayName(n, chord.Sharp) << ";";
    }
    out << "\n";
    // A string's column counts from the chord's Fret, so column 2 with Fret 5 prints fret 7.
    out << "Frets:    " << chord.FretString() << " (column 0 at fret " << chord.Fret
        << (chord.Nut ? ", open position" : "") << ")\n";
    out << "Fingers:  " << chord.FingerString() << "\n";
    out << "Notes:   ";
    // With no string played, "none" stands alone, since the loop below skips every string with a
    // negative column.
    if (chord.PlayedCount() == 0) {
        out << " none";
    }
    for (int s = 6; s >= 1; --s) {
        const int pitch = chord.PitchOf(s);
        if (chord.ColumnOf(s) >= 0) {
            out << " " << PitchName(pitch, chord.ToneSpelling(s, Notation::English)) << " ("
                << pitch << ")";
        }
    }
    out << "\n";
    out << "Strings:\n";
    for (int s = 6; s >= 1; --s) {
        out << "  " << s << ": ";
        if (chord.ColumnOf(s) < 0) {
            out << "not played\n";
            continue;
        }
        out << "fret " << chord.ColumnOf(s) + chord.Fret << ", "
            << chord.ToneName(s, Notation::English) << ", " << chord.ToneCaption(s);
        // A finger of zero or less is left out of the line.
        if (const int finger = chord.FingerOf(s); finger > 0) {
            out << ", finger " << finger;
        }
        out << "\n";
    }
    return out.str();
}

}  // namespace kelwise
