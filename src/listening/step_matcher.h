#pragma once
// Matching what was heard to the steps of a drill: each step takes the strum nearest its beat
// within a window (half a beat either side by default), after moving every strum earlier by the
// calibrated round-trip offset of the input. The matched strum is judged against that step's
// own chord, so a strum is never judged against the chord of a step it does not belong to.
//
// A step without a strum in its window is "not heard"; a strum outside every window is ignored.
// A later strum nearer the beat replaces an earlier one of the same step.
//
// Used offline (kelwise --listen-drill) and by the live runner, which offers strums as the
// listener reports them; one thread at a time. ChooserFor gives the strum analyser the chord of
// the step an onset belongs to (read-only, safe on the analysis thread while nobody calls
// Offer on another).

#include <cstdint>
#include <vector>

#include "listening/chord_verdict.h"
#include "listening/drill_steps.h"
#include "listening/note_salience.h"
#include "listening/strum_analyser.h"

namespace kelwise {

// A strum as the input has it: seconds from the first count-in click, before the calibration.
struct HeardStrum {
    double seconds = 0.0;
    NoteLevels levels;
};

struct StepVerdict {
    bool heard = false;     // false: "not heard" (nothing came in the step's window)
    bool accepted = false;  // heard and the chord was right
    double timingMs = 0.0;  // the strum against the beat, calibration applied; early < 0
    ChordVerdict chord;     // of the matched strum against the step's chord
};

class StepMatcher {
  public:
    static constexpr double kDefaultWindowBeats = 0.5;

    // `offsetSeconds`: the calibrated round trip (positive: the input hears late).
    StepMatcher(std::vector<ExpectedStep> steps, double offsetSeconds,
                double windowBeats = kDefaultWindowBeats);

    const std::vector<ExpectedStep>& Steps() const { return steps_; }
    // One per step, in step order.
    const std::vector<StepVerdict>& Verdicts() const { return verdicts_; }
    double OffsetSeconds() const { return offset_; }

    // The index of the step whose beat lies nearest `seconds` (input time) within its window;
    // -1 when none.
    int StepFor(double seconds) const;
    // Matches and judges a strum; the index of the step it now stands for, or -1 when it belongs
    // to none or an earlier strum of its step was nearer.
    int Offer(const HeardStrum& strum);
    // Steps whose window has closed by `seconds` (input time): their verdicts are final. The
    // number of leading steps settled.
    int SettledBy(double seconds) const;
    // The verdicts of the first `count` steps taken from `earlier`, a matcher of the same run
    // planned before a tempo change whose steps up to there are the same.
    void KeepSettled(const StepMatcher& earlier, int count);

  private:
    std::vector<ExpectedStep> steps_;
    std::vector<StepVerdict> verdicts_;
    std::vector<double> matchedDistance_;
    double offset_;
    double windowBeats_;
};

// The strum analyser's chord for an onset: the chord of the step the onset belongs to, with the
// input's first sample at `firstSampleSeconds` (from the first click) and `sampleRate` samples a
// second. Null outside every window.
class StepChordChooser final : public ExpectedChordChooser {
  public:
    StepChordChooser(const StepMatcher& matcher, int sampleRate, double firstSampleSeconds = 0.0)
        : matcher_(matcher), sampleRate_(sampleRate), firstSample_(firstSampleSeconds) {}
    const ExpectedChord* ChordForOnset(std::int64_t onsetSample) const override;

  private:
    const StepMatcher& matcher_;
    int sampleRate_;
    double firstSample_;
};

}  // namespace kelwise
