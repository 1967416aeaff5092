#pragma once
// Strums in a stream of samples, each judged against the chord expected at the time: onsets
// from the onset detector, then, once the strum has rung for a while, the notes heard in the
// window after its onset and the verdict on them.
//
// The window starts kSettleSeconds after the onset, when every string of a strum (spread over
// up to 40 ms) sounds, and lasts about 170 ms; a strum is reported when its window is complete.
// Feed() never allocates. One thread at a time.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "listening/chord_verdict.h"
#include "listening/note_salience.h"
#include "listening/onset_detector.h"

namespace kelwise {

// Chooses the chord a strum is judged against by where it started: a drill asks a different
// chord at every step, and the strum belongs to the step it was played for, not to the one due
// when its analysis ends.
class ExpectedChordChooser {
  public:
    virtual ~ExpectedChordChooser() = default;
    // The chord for a strum starting at `onsetSample` (from the first sample fed); null: not
    // judged. Called on the analysing thread; must not allocate or block.
    virtual const ExpectedChord* ChordForOnset(std::int64_t onsetSample) const = 0;
};

struct StrumEvent {
    std::int64_t onset = 0;  // sample index from the first sample fed
    bool judged = false;     // false without an expected chord
    NoteLevels levels;
    ChordVerdict verdict;
};

class StrumAnalyser {
  public:
    static constexpr double kSettleSeconds = 0.05;
    // Every strum is reported within this of its onset: the settle time, the analysis window
    // (0.17 s rounded up to a power of two samples: under 0.34 s at any rate) and the onset
    // detector's look-ahead. A verdict judged sooner may still lack its strum.
    static constexpr double kReportedWithinSeconds = 0.45;

    explicit StrumAnalyser(int sampleRate);

    int SampleRate() const { return onsets_.SampleRate(); }
    // Forgets everything fed so far (and pending strums); the expected chord stays.
    void Reset();
    // The chord later strums are judged against; null: strums are only found, not judged.
    void SetExpected(const ExpectedChord* chord);
    // When set (not null), the chooser names each strum's chord and SetExpected's is not used.
    // It must outlive its use here.
    void SetChooser(const ExpectedChordChooser* chooser) { chooser_ = chooser; }

    // Feeds samples; strums whose window became complete go to `out` (at most out.size(); a
    // strum that does not fit is lost). Returns how many.
    std::size_t Feed(std::span<const float> samples, std::span<StrumEvent> out);

  private:
    void Analyse(std::int64_t onset, StrumEvent& event);

    OnsetDetector onsets_;
    NoteSalience salience_;
    std::int64_t settle_;
    std::vector<float> history_;  // the last history_.size() samples, indexed by sample count
    std::vector<float> window_;
    std::int64_t seen_ = 0;
    ExpectedChord expected_;
    std::array<bool, 128> candidates_{};
    bool judging_ = false;
    const ExpectedChordChooser* chooser_ = nullptr;
    std::array<bool, 128> chosenCandidates_{};
    static constexpr std::size_t kMaxPending = 16;
    std::int64_t pending_[kMaxPending] = {};
    std::size_t pendingCount_ = 0;
};

}  // namespace kelwise
