/*
 * Finds and judges strums in a stream of samples. Each fed sample goes into a power-of-two history
 * ring, and onsets from the detector wait in a fixed queue of up to 16. Once the settle time plus
 * one analysis window of samples has arrived after an onset, Analyse copies that window out of the
 * history. It then picks the chord (the chooser's if set, else SetExpected's) and lets the
 * salience analysis and JudgeChord fill the event. Reset empties the history and the queue but
 * keeps the expected chord.
 */
#include "listening/strum_analyser.h"

#include <algorithm>
#include <bit>

namespace kelwise {

StrumAnalyser::StrumAnalyser(int sampleRate)
    : onsets_(sampleRate),
      salience_(onsets_.SampleRate()),
      settle_(static_cast<std::int64_t>(kSettleSeconds * onsets_.SampleRate())),
      history_(std::bit_ceil(salience_.WindowSize() * 4 + static_cast<std::size_t>(settle_))),
      window_(salience_.WindowSize()) {}

void StrumAnalyser::Reset() {
    onsets_.Reset();
    std::fill(history_.begin(), history_.end(), 0.0f);
    seen_ = 0;
    pendingCount_ = 0;
}

void StrumAnalyser::SetExpected(const ExpectedChord* chord) {
    judging_ = chord != nullptr;
    if (chord != nullptr) {
        expected_ = *chord;
        candidates_ = CandidatesFor(expected_);
    }
}

std::size_t StrumAnalyser::Feed(std::span<const float> samples, std::span<StrumEvent> out) {
    std::size_t reported = 0;
    const std::size_t mask = history_.size() - 1;
    const auto windowLength = static_cast<std::int64_t>(window_.size());
    // In slices, so that an onset is queued before the samples that complete its window.
    constexpr std::size_t kSlice = 256;
    for (std::size_t at = 0; at < samples.size(); at += kSlice) {
        const auto slice = samples.subspan(at, std::min(kSlice, samples.size() - at));
        for (float x : slice) {
            // seen_ counts every sample ever fed. Masking it gives the slot, which overwrites the
            // oldest sample.
            history_[static_cast<std::size_t>(seen_++) & mask] = x;
        }
        std::int64_t found[8];
        const std::size_t count = onsets_.Process(slice, found);
        // Onsets found while 16 are already waiting are dropped unreported.
        for (std::size_t i = 0; i < count && pendingCount_ < kMaxPending; ++i) {
            pending_[pendingCount_++] = found[i];
        }
        // An onset is ready once seen_ reaches onset + settle + window, the last sample its window
        // needs.
        while (pendingCount_ > 0 && seen_ >= pending_[0] + settle_ + windowLength) {
            const std::int64_t onset = pending_[0];
            // Shifts the queue down one, keeping the oldest onset at the front.
            std::copy(pending_ + 1, pending_ + pendingCount_, pending_);
            --pendingCount_;
            // When `out` is full the onset is still removed, so that strum is lost.
            if (reported < out.size()) {
                Analyse(onset, out[reported++]);
            }
        }
    }
    return reported;
}

void StrumAnalyser::Analyse(std::int64_t onset, StrumEvent& event) {
    const std::size_t mask = history_.size() - 1;
    const std::int64_t start = onset + settle_;
    // Samples older than the history or not yet fed are read as silence.
    const std::int64_t oldest = seen_ - static_cast<std::int64_t>(history_.size());
    for (std::size_t i = 0; i < window_.size(); ++i) {
        const std::int64_t at = start + static_cast<std::int64_t>(i);
        window_[i] =
            at >= oldest && at < seen_ ? history_[static_cast<std::size_t>(at) & mask] : 0.0f;
    }
    event.onset = onset;
    const ExpectedChord* chord = judging_ ? &expected_ : nullptr;
    const std::array<bool, 128>* candidates = judging_ ? &candidates_ : nullptr;
    if (chooser_ != nullptr) {
        // A chooser overrides SetExpected's chord; when it returns null the strum is found but not
        // judged.
        chord = chooser_->ChordForOnset(onset);
        if (chord != nullptr) {
            // The candidates are kept in a member so the pointer handed to the salience analysis
            // stays valid, with no allocation.
            chosenCandidates_ = CandidatesFor(*chord);
            candidates = &chosenCandidates_;
        }
    }
    event.judged = chord != nullptr;
    salience_.Analyse(window_, event.levels, candidates);
    event.verdict = chord != nullptr ? JudgeChord(event.levels, *chord) : ChordVerdict{};
}

}  // namespace kelwise
