#pragma once
// The verdict on a strum against the chord that was asked for, string by string.
//
// The expected chord is one MIDI note per string, or none for a string that must stay silent.
// The notes are fitted only among those the chord and its likely mistakes can sound
// (CandidatesFor). A string's note counts as heard when its level reaches kHeardShare of the
// loudest note, or when its fundamental shows a clear peak of its own where no lower note has
// a harmonic (only the string itself can put one there; this hears strings whose overtones
// outweigh their fundamental). A note on a harmonic of an expected note is never foreign (its
// energy is that note's own), and an expected note that doubles a lower one at the octave,
// twelfth or double octave counts as heard when the spectrum peaks there: a muted string of
// such a note is not noticed. Any other candidate note is foreign, and strong when the fit
// gives it kForeignShare of the loudest and it has a peak of its own, or when its own peak is
// strong by itself. The chord is accepted when every expected note is heard and nothing
// foreign is strong.
//
// When the chord is not accepted, one cause is blamed: the whole shape a fret off (most notes
// missing, the notes a semitone away present), else the expected string that is quietest
// (muted, or a fret off when its neighbour semitone sounds), else the silent string that could
// have sounded the strongest foreign note.
//
// Each strum is judged against what sounded before it as silence: notes still ringing from an
// earlier chord count as notes of this one.

#include <array>
#include <string>

#include "listening/note_salience.h"

namespace kelwise {

inline constexpr int kNoNote = -1;

// Strings 1 (high) .. 6 (low) at index 1..6; index 0 unused.
struct ExpectedChord {
    std::array<int, 7> note{kNoNote, kNoNote, kNoNote, kNoNote, kNoNote, kNoNote, kNoNote};
    // The open-string notes of the tuning, for blaming a silent string.
    std::array<int, 7> openNote{0, 64, 59, 55, 50, 45, 40};
    int PlayedCount() const;
};

enum class StringState {
    Heard,     // expected and heard
    Missing,   // expected, not heard (muted, or another note: see heardNote)
    Silent,    // not expected, not heard
    Sounding,  // not expected, heard (heardNote)
};

struct StringVerdict {
    int expected = kNoNote;
    StringState state = StringState::Silent;
    int heardNote = kNoNote;  // what the string seems to sound instead, when known
    float level = 0.0f;       // of the expected note, as a share of the loudest note
};

struct ChordVerdict {
    bool heardAnything = false;  // false: too quiet to judge
    bool accepted = false;
    std::array<StringVerdict, 7> strings{};
    int blamedString = 0;       // 1..6; 0 when accepted, or for the whole shape
    int shapeShift = 0;         // +1 or -1 when the whole shape sounds a fret off
    int foreignNote = kNoNote;  // the strongest foreign note
};

inline constexpr float kHeardShare = 0.12f;
inline constexpr float kForeignShare = 0.30f;
// Below this level (RMS) there is nothing to judge.
inline constexpr float kQuietestStrum = 1e-4f;

ChordVerdict JudgeChord(const NoteLevels& levels, const ExpectedChord& expected);

// The notes that may sound when `expected` is played, rightly or wrongly: each expected note
// and the notes up to two frets beside it, and what each silent string sounds open or at the
// frets the shape spans.
std::array<bool, 128> CandidatesFor(const ExpectedChord& expected);

// "accepted", or what was wrong, for logs and the command line.
std::string DescribeVerdict(const ChordVerdict& verdict);

}  // namespace kelwise
