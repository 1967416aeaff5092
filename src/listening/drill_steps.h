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

#include <memory>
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

// A tempo set while the run plays, `seconds` after the first click. The playback thread reads
// the tempo at every sub-beat, so the change takes over from the first sub-beat at or after it.
struct TempoShift {
    double seconds = 0.0;
    int tempo = 0;
};

// The run the clock is loaded for (after TDAXDrill::CanStart and the cycle settings), kept as it
// stands before it starts, so that its steps can be planned again when the tempo changes while
// it plays. The clock itself is not changed (its lock is held only to copy its state); the drill
// must outlive the planner.
class StepPlanner {
  public:
    StepPlanner(const TDAXDrill& drill, BeatClock& clock, int tempo, int countInBeats,
                std::string_view tuning);
    ~StepPlanner();
    StepPlanner(StepPlanner&&) noexcept;
    StepPlanner& operator=(StepPlanner&&) noexcept;

    // The steps that ask to play, started at the tempo given with its count-in, with the tempo
    // changes since (in time order). A clock that runs freely is followed for at most
    // `maxSteps` steps.
    DrillTimeline Plan(const std::vector<TempoShift>& shifts = {}, int maxSteps = 2000) const;
    int StartTempo() const { return tempo_; }
    // HoldFollowedTempo for the kept run, from step `fromStep` on (the steps before were played
    // with their own tempos).
    void HoldFollowedTempo(int fromStep);

  private:
    const TDAXDrill* drill_;
    std::unique_ptr<BeatClock> start_;  // the clock's state as the run starts
    int tempo_;
    int countInBeats_;
    std::string tuning_;
};

// A tempo that follows the player takes over from the tempos the steps carry (a progression's
// planned rise): every step from `fromStep` on (the first keeps the start tempo) plays on at the
// tempo that holds.
void HoldFollowedTempo(BeatClock& clock, int fromStep = 1);

// The steps that ask to play in the run the clock is loaded for, started at `tempo` with
// `countInBeats` clicks and played at that tempo throughout: StepPlanner's plan without changes.
DrillTimeline ExpectedSteps(const TDAXDrill& drill, BeatClock& clock, int tempo, int countInBeats,
                            std::string_view tuning, int maxSteps = 2000);

}  // namespace kelwise
