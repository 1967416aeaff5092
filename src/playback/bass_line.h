#pragma once
// The bass-line generator: for every chord a new walking line of 100 notes through the chord's
// notes in the bass range, with scale and chromatic passing notes, started near the last note
// played. Used by the playback thread only; nothing here allocates.

#include <array>

#include "playback/note_string.h"
#include "playback/random_source.h"

namespace kelwise {

class BassLineGenerator {
  public:
    static constexpr int kWalkLength = 100;
    static constexpr int kLowestPoolNote = 28;
    // Folded chord notes and the same an octave up.
    using Pool = FixedNotes<2 * kMaxChordNotes>;
    // 100 walk notes, at most 99 scale and 198 chromatic passing notes.
    using Line = FixedNotes<400>;

    explicit BassLineGenerator(RandomSource& random);

    // The next note of the line for step `stepIndex`, whose chord is `stepNotes`. A new line is
    // made when the step changes.
    int NextBassNote(int stepIndex, const NoteString& stepNotes);
    // Forgets the line, so that the next note starts a new one; the last note is kept.
    void ForgetLine() { bassLine_.Clear(); }

    const Pool& chordPool() const { return chordPool_; }
    const Line& bassLine() const { return bassLine_; }
    int lastBassNote() const { return lastBassNote_; }
    static const Pool& PassingPool();

  private:
    void BuildLine(const NoteString& stepNotes);
    int NextWalkPosition(int from, int poolSize);

    RandomSource& random_;
    Pool chordPool_;
    Line bassLine_;
    int bassLineStep_ = 0;
    int bassPos_ = 1;  // 1-based
    int lastBassNote_ = 0;
    std::array<int, kWalkLength + 1> walk_{};
};

}  // namespace kelwise
