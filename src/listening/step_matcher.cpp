/*
 * Matches strum times to a drill's steps. The constructor sorts the steps by time and replaces a
 * non-finite offset or a bad window with safe defaults. StepFor finds the nearest step whose
 * window holds a time, and Offer records a verdict there unless an earlier strum of that step was
 * nearer. SettledBy and KeepSettled tell which leading verdicts are final and copy them into a
 * matcher replanned after a tempo change. StepChordChooser turns an onset's sample index into
 * seconds and asks the same StepFor, holding the matcher by reference.
 */
#include "listening/step_matcher.h"

#include <algorithm>
#include <cmath>

namespace kelwise {

StepMatcher::StepMatcher(std::vector<ExpectedStep> steps, double offsetSeconds, double windowBeats)
    : steps_(std::move(steps)),
      verdicts_(steps_.size()),
      matchedDistance_(steps_.size(), 0.0),
      offset_(std::isfinite(offsetSeconds) ? offsetSeconds : 0.0),
      windowBeats_(std::isfinite(windowBeats) && windowBeats > 0 ? windowBeats
                                                                 : kDefaultWindowBeats) {
    // StepFor's binary search and SettledBy's early stop both need ascending times. Stable sorting
    // keeps steps with equal times in the order they were given.
    std::stable_sort(
        steps_.begin(), steps_.end(),
        [](const ExpectedStep& a, const ExpectedStep& b) { return a.seconds < b.seconds; });
}

int StepMatcher::StepFor(double seconds) const {
    if (!std::isfinite(seconds) || steps_.empty()) {
        return -1;
    }
    // Moves the strum onto the beat clock: with an offset of 0.03 s, a strum heard at 1.03 s
    // counts as 1.00 s.
    const double at = seconds - offset_;
    // This is the first step at or after `at`. Only it and the step before it can be nearest.
    const auto after =
        std::lower_bound(steps_.begin(), steps_.end(), at,
                         [](const ExpectedStep& step, double time) { return step.seconds < time; });
    int best = -1;
    double bestDistance = 0.0;
    auto consider = [&](std::vector<ExpectedStep>::const_iterator it) {
        const double distance = std::abs(at - it->seconds);
        // The window scales with each step's own beat: a 0.5 s beat at the default 0.5 beats gives
        // ±0.25 s. On an exact tie the later step, considered first, keeps the strum because the
        // test is strict.
        if (distance <= windowBeats_ * it->beatSeconds && (best < 0 || distance < bestDistance)) {
            best = static_cast<int>(it - steps_.begin());
            bestDistance = distance;
        }
    };
    if (after != steps_.end()) {
        consider(after);
    }
    if (after != steps_.begin()) {
        consider(after - 1);
    }
    return best;
}

int StepMatcher::Offer(const HeardStrum& strum) {
    const int index = StepFor(strum.seconds);
    if (index < 0) {
        return -1;
    }
    const auto i = static_cast<std::size_t>(index);
    const ExpectedStep& step = steps_[i];
    const double error = strum.seconds - offset_ - step.seconds;
    StepVerdict& verdict = verdicts_[i];
    // A strum exactly as far from the beat as the one already matched is refused, so the first of
    // equals stays.
    if (verdict.heard && matchedDistance_[i] <= std::abs(error)) {
        return -1;
    }
    matchedDistance_[i] = std::abs(error);
    verdict.heard = true;
    // Negative when early: a strum at 0.98 s against a step at 1.00 s gives -20 ms.
    verdict.timingMs = error * 1000.0;
    verdict.chord = JudgeChord(strum.levels, step.chord);
    verdict.accepted = verdict.chord.accepted;
    return index;
}

int StepMatcher::SettledBy(double seconds) const {
    int settled = 0;
    for (const ExpectedStep& step : steps_) {
        // The window closes in input time at its beat plus the window plus the offset. For a step
        // at 2.0 s with a 0.5 s beat and a 0.03 s offset, that is 2.28 s. Counting stops at the
        // first step still open.
        if (step.seconds + windowBeats_ * step.beatSeconds + offset_ >= seconds) {
            break;
        }
        ++settled;
    }
    return settled;
}

void StepMatcher::KeepSettled(const StepMatcher& earlier, int count) {
    // The clamp keeps a negative count, or one past either matcher's steps, from copying out of
    // range.
    const auto n = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(
        count, 0, static_cast<std::ptrdiff_t>(std::min(steps_.size(), earlier.steps_.size()))));
    std::copy_n(earlier.verdicts_.begin(), n, verdicts_.begin());
    std::copy_n(earlier.matchedDistance_.begin(), n, matchedDistance_.begin());
}

const ExpectedChord* StepChordChooser::ChordForOnset(std::int64_t onsetSample) const {
    // A rate of zero or below yields no chord rather than a division by it.
    if (sampleRate_ <= 0) {
        return nullptr;
    }
    // For example, a first sample at -0.1 s and onset 9600 at 48000 Hz gives 0.1 s.
    const double seconds =
        firstSample_ + static_cast<double>(onsetSample) / static_cast<double>(sampleRate_);
    const int index = matcher_.StepFor(seconds);
    // The result points into the matcher's steps, so it lives only as long as the matcher.
    return index < 0 ? nullptr : &matcher_.Steps()[static_cast<std::size_t>(index)].chord;
}

}  // namespace kelwise
