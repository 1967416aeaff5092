#pragma once
// Finds the starts of strums and picked notes in a stream of samples.
//
// A strum is found in the spectral flux (the rise of log-compressed magnitudes against the
// frame two hops earlier, about 10 ms), picked with a threshold that follows the recent flux, so
// that steady noise and a ringing chord do not fire. The flux only says that something started
// within a frame (about 21 ms); the time is then refined on the energy of the signal's first
// signal (less its offset) in 2 ms blocks: the first block that stands clearly above the level
// before it. A spectral change without a rise in level (partials beating) is no onset unless
// the change is strong.
//
// Sizes follow the sample rate, so 8 kHz and 192 kHz input are treated alike. Process() never
// allocates. One thread at a time.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "listening/real_fft.h"

namespace kelwise {

class OnsetDetector {
  public:
    explicit OnsetDetector(int sampleRate);

    // Feeds the next samples. Onsets found are written to `onsets` as sample indexes counted
    // from the first sample ever fed; returns how many (at most onsets.size(); an onset is
    // reported about 25 ms after it happened).
    std::size_t Process(std::span<const float> samples, std::span<std::int64_t> onsets);

    // Forgets everything fed so far; counting starts again at 0.
    void Reset();

    int SampleRate() const { return rate_; }
    std::int64_t SamplesSeen() const { return seen_; }
    // How long after an onset it is reported, in samples (the look-ahead).
    std::int64_t Delay() const;

  private:
    void AnalyseFrame();
    bool PeakAt(std::size_t frame, float& threshold) const;
    // The sample where the level starts to rise before `centre`; -1 when it does not rise
    // (then `centre` itself when the spectrum changed strongly).
    std::int64_t RefineOnset(std::int64_t centre, bool strongChange) const;
    float BlockEnergy(const float* energies, std::int64_t block) const;
    // The first block of [first, last] that rises above the level of the blocks from
    // `levelFrom` to `first`; -1 for none.
    std::int64_t FirstRise(const float* energies, std::int64_t first, std::int64_t last,
                           std::int64_t levelFrom) const;

    int rate_;
    std::size_t frameSize_;
    std::size_t hop_;
    std::size_t blockSize_;
    std::int64_t minGap_;
    RealFft fft_;
    std::vector<float> window_;
    std::vector<float> frame_;   // the last frameSize_ samples, a ring indexed by sample count
    std::vector<float> linear_;  // the same, oldest first, for the transform
    std::size_t pending_ = 0;    // samples since the last frame was analysed
    std::vector<float> magnitudes_;
    // Log magnitudes of the last three frames, the newest at index frames_ % 3.
    std::vector<float> logMag_[3];
    std::size_t firstBin_;
    std::size_t lastBin_;
    // Flux per frame, a ring of kFluxHistory values, and the sample each frame is centred on.
    static constexpr std::size_t kFluxHistory = 64;
    float flux_[kFluxHistory] = {};
    std::int64_t centre_[kFluxHistory] = {};
    std::size_t frames_ = 0;
    // Energy of the first difference per block: a ring of the last kBlockHistory blocks.
    static constexpr std::size_t kBlockHistory = 512;
    float blockEnergy_[kBlockHistory] = {};
    float clickEnergy_[kBlockHistory] = {};  // of the first difference
    std::int64_t blocks_ = 0;                // completed blocks
    float blockSum_ = 0.0f;                  // the block being filled
    float clickSum_ = 0.0f;
    std::size_t blockFill_ = 0;
    float lastSample_ = 0.0f;
    float highPassed_ = 0.0f;
    std::int64_t seen_ = 0;
    std::int64_t lastOnset_ = -1'000'000'000;
    // Onsets found while analysing, handed out by Process.
    std::int64_t found_[8] = {};
    std::size_t foundCount_ = 0;
};

}  // namespace kelwise
