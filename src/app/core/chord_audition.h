#pragma once
// Hearing a chord: the arpeggio from the lowest string up, then the strum, each note marked on
// the fretboard as it sounds, and a release 3.5 s after the strum. Every step is a timed
// continuation that acts only while ChordPlayGeneration still holds the value its audition
// started with, so a newer audition, a drill start or the close stops an older one at its next
// step, and an older release never silences a newer chord.
//
// Also the chords that links describe by parameters ("FINDSEL:", "FINDPLAY:", "CHORDVIEW:").
// UI thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/core/continuations.h"
#include "chords/chord_record.h"

namespace kelwise {

class AppContext;
class MainView;
class TVGuitar;
struct ShellState;

// Channel and velocity of every audition note.
inline constexpr int kAuditionChannel = 14;
inline constexpr int kAuditionVelocity = 64;
// The audition's timing in milliseconds.
inline constexpr int kArpeggioLeadIn = 50;
inline constexpr int kArpeggioNoteGap = 1 + 300;
inline constexpr int kArpeggioPause = 300;
inline constexpr int kArpeggioClearPause = 200;
inline constexpr int kStrumNoteGap = 5;
inline constexpr int kReleaseDelay = 3500;
// Posted after the strum with the audition's generation.

// The fretboard marker of a chord's string in a display mode (0 finger numbers, 2 degrees,
// anything else note names spelled from the chord's root in `notation`); 0 for a string that is
// not played.
std::uint32_t AuditionMark(const TDAXChord& chord, int string, Notation notation);

class ChordAudition {
  public:
    ChordAudition(AppContext& context, MainView& view, TVGuitar& guitar, ShellState& state);

    // Nothing while a drill runs; true when the chord has a drill running before it.
    std::function<bool()> DrillRunning;

    // Plays and marks a copy of `chord` (fewer than three played strings play nothing).
    void AuditionChord(const TDAXChord& chord, bool arpeggio);
    // DelayedRelease: silences the chord of audition `generation` 3.5 s later, unless a newer one
    // started meanwhile.
    void DelayedRelease(int generation);
    // Shows, and with `play` also plays, the chord a parameter text describes.
    void ShowParamChord(std::string_view text, bool play);

  private:
    struct Run;
    bool Current(const Run& run) const;
    void Begin(const std::shared_ptr<Run>& run);
    void Arpeggio(const std::shared_ptr<Run>& run, int index);
    void Strum(const std::shared_ptr<Run>& run, int index);
    void Sound(const Run& run, int index);
    void ShowFretboard();

    AppContext& context_;
    MainView& view_;
    TVGuitar& guitar_;
    ShellState& state_;
    Continuations later_;
};

}  // namespace kelwise
