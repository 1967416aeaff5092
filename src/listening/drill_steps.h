#pragma once
// The steps of a drill that ask the learner to play, with the beat each is due on and the chord
// it asks for, string by string in the profile's tuning.
//
// Every step of a drill of single questions asks to play (finger training, performance,
// reading, the loop, progressions); of a question/answer drill only the answers do (the steps
// the beat clock's cycle shows as the answer). The times come from the loaded beat clock itself:
// a scratch copy of its state is ticked sub-beat by sub-beat exactly as the playback thread
// ticks it, count-in first, with the tempo changes of the steps, so the times agree with what
// the runner and the exported drill play to the nanosecond.
//
// Times are seconds from the first count-in click (the moment a recording of the learner
// starts), or from the first sub-beat when there is no count-in. Plain C++; any thread, as long
// as the drill and the clock are not changed meanwhile.

#include <string>
#include <string_view>
#include <vector>

#include "listening/chord_verdict.h"

namespace kelwise {

class BeatClock;
class TDAXDrill;
struct AtomPart;

struct ExpectedStep {
    int number = 0;            // 1, 2, ... among the steps that ask to play
    int stepIndex = 0;         // in the beat clock's sequence
    int atom = 0;              // the drill's question
    int kind = 1;              // 1: the question's chord (First), 2: the answer (Second)
    double seconds = 0.0;      // the beat the chord is due on
    double beatSeconds = 1.0;  // one beat at the tempo of the step
    int tempo = 0;
    std::string name;  // the chord's name as the drill shows it
    ExpectedChord chord;
};

struct DrillTimeline {
    std::vector<ExpectedStep> steps;
    // Where the first count-in click sounds, in the playback's own time (seconds from the run's
    // start); subtract nothing else: ExpectedStep::seconds already count from it.
    double firstClickSeconds = 0.0;
    // When the last step ends, from the first click.
    double endSeconds = 0.0;
};

// The notes `part` sounds on a guitar tuned to `tuning` (a normalised tuning text, see
// music/tuning.h; empty for standard tuning).
ExpectedChord ExpectedChordOf(const AtomPart& part, std::string_view tuning);

// The steps that ask to play in the run the clock is loaded for (after TDAXDrill::CanStart and
// the cycle settings), started at `tempo` with `countInBeats` clicks. The clock itself is not
// changed (its lock is held only to copy its state). A clock that runs freely is followed for at
// most `maxSteps` steps.
DrillTimeline ExpectedSteps(const TDAXDrill& drill, BeatClock& clock, int tempo, int countInBeats,
                            std::string_view tuning, int maxSteps = 2000);

}  // namespace kelwise
