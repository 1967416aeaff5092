#include "listening/onset_detector.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kelwise {
namespace {

constexpr double kFrameSeconds = 0.021;
constexpr double kBlockSeconds = 0.002;
constexpr double kMinGapSeconds = 0.08;
// Peak picking: a frame fires when its flux is the largest of its neighbourhood and above
// kThresholdFloor + kThresholdFactor * the mean flux of the frames before it.
constexpr std::size_t kLookBehind = 3;
constexpr std::size_t kLookAhead = 2;
constexpr std::size_t kMeanFrames = 16;
constexpr float kThresholdFactor = 2.0f;
constexpr float kThresholdFloor = 0.1f;
// Refinement: the window searched around the flux peak, the level before it, and how far a
// block must stand above that level (energy ratio) and reach towards the strum's loudest block.
constexpr double kSearchBefore = 0.045;
constexpr double kSearchAfter = 0.020;
constexpr double kLevelSpan = 0.080;
constexpr float kRiseRatio = 3.0f;
// A flux this many times its threshold is a new note even without a rise in level.
constexpr float kStrongChange = 2.0f;
constexpr float kPeakFraction = 0.02f;

std::size_t RoundPow2(double value) {
    return std::bit_ceil(static_cast<std::size_t>(std::max(value, 16.0)));
}

}  // namespace

OnsetDetector::OnsetDetector(int sampleRate)
    : rate_(std::max(sampleRate, 1000)),
      frameSize_(RoundPow2(kFrameSeconds * rate_ * 0.75)),
      hop_(frameSize_ / 4),
      blockSize_(std::max<std::size_t>(8, static_cast<std::size_t>(kBlockSeconds * rate_))),
      minGap_(static_cast<std::int64_t>(kMinGapSeconds * rate_)),
      fft_(frameSize_),
      window_(frameSize_),
      frame_(frameSize_, 0.0f),
      linear_(frameSize_, 0.0f),
      magnitudes_(fft_.Bins()) {
    HannWindow(window_);
    for (auto& mags : logMag_) {
        mags.assign(fft_.Bins(), 0.0f);
    }
    const double binHz = static_cast<double>(rate_) / static_cast<double>(frameSize_);
    firstBin_ = std::max<std::size_t>(1, static_cast<std::size_t>(60.0 / binHz));
    lastBin_ = std::min(fft_.Bins() - 2,  // the flux reads one bin beyond
                        static_cast<std::size_t>(8000.0 / binHz));
}

void OnsetDetector::Reset() {
    std::fill(frame_.begin(), frame_.end(), 0.0f);
    for (auto& mags : logMag_) {
        std::fill(mags.begin(), mags.end(), 0.0f);
    }
    std::fill(std::begin(flux_), std::end(flux_), 0.0f);
    std::fill(std::begin(blockEnergy_), std::end(blockEnergy_), 0.0f);
    std::fill(std::begin(clickEnergy_), std::end(clickEnergy_), 0.0f);
    clickSum_ = 0.0f;
    pending_ = 0;
    frames_ = 0;
    blocks_ = 0;
    blockSum_ = 0.0f;
    blockFill_ = 0;
    lastSample_ = 0.0f;
    highPassed_ = 0.0f;
    seen_ = 0;
    lastOnset_ = -1'000'000'000;
    foundCount_ = 0;
}

std::int64_t OnsetDetector::Delay() const {
    return static_cast<std::int64_t>(frameSize_ / 2 + (kLookAhead + 1) * hop_);
}

std::size_t OnsetDetector::Process(std::span<const float> samples, std::span<std::int64_t> onsets) {
    std::size_t reported = 0;
    for (float sample : samples) {
        // Not-a-number or infinite samples (a broken driver) count as silence.
        const float x = std::isfinite(sample) ? sample : 0.0f;
        // A gentle high-pass (DC and rumble out) keeps an offset from hiding a rise.
        highPassed_ = 0.995f * (highPassed_ + x - lastSample_);
        const float difference = x - lastSample_;
        lastSample_ = x;
        blockSum_ += highPassed_ * highPassed_;
        clickSum_ += difference * difference;
        if (++blockFill_ == blockSize_) {
            const std::size_t slot = static_cast<std::size_t>(blocks_) % kBlockHistory;
            blockEnergy_[slot] = blockSum_ / static_cast<float>(blockSize_);
            clickEnergy_[slot] = clickSum_ / static_cast<float>(blockSize_);
            ++blocks_;
            blockSum_ = 0.0f;
            clickSum_ = 0.0f;
            blockFill_ = 0;
        }
        frame_[static_cast<std::size_t>(seen_) % frameSize_] = x;
        ++seen_;
        if (++pending_ == hop_) {
            pending_ = 0;
            AnalyseFrame();
            for (std::size_t i = 0; i < foundCount_ && reported < onsets.size(); ++i) {
                onsets[reported++] = found_[i];
            }
            foundCount_ = 0;
        }
    }
    return reported;
}

void OnsetDetector::AnalyseFrame() {
    // The ring of the last frameSize_ samples, oldest first.
    const std::size_t oldest = static_cast<std::size_t>(seen_) % frameSize_;
    std::copy(frame_.begin() + static_cast<std::ptrdiff_t>(oldest), frame_.end(), linear_.begin());
    std::copy(frame_.begin(), frame_.begin() + static_cast<std::ptrdiff_t>(oldest),
              linear_.begin() + static_cast<std::ptrdiff_t>(frameSize_ - oldest));
    fft_.Magnitudes(linear_, window_, magnitudes_);
    const float scale = 200.0f / static_cast<float>(frameSize_);
    std::vector<float>& now = logMag_[frames_ % 3];
    const std::vector<float>& before = logMag_[(frames_ + 1) % 3];  // two frames back
    float flux = 0.0f;
    for (std::size_t k = firstBin_; k <= lastBin_; ++k) {
        now[k] = std::log1p(scale * magnitudes_[k]);
        // Against the largest neighbour two frames back, so a bend or vibrato does not count.
        const float reference = std::max({before[k - 1], before[k], before[k + 1]});
        flux += std::max(0.0f, now[k] - reference);
    }
    const std::size_t slot = frames_ % kFluxHistory;
    flux_[slot] = flux / static_cast<float>(lastBin_ - firstBin_ + 1) * 10.0f;
    centre_[slot] = seen_ - static_cast<std::int64_t>(frameSize_ / 2);
    ++frames_;
    if (frames_ < kLookBehind + kLookAhead + kMeanFrames + 2) {
        return;
    }
    const std::size_t candidate = frames_ - 1 - kLookAhead;
    float threshold = 0.0f;
    if (!PeakAt(candidate, threshold)) {
        return;
    }
    const bool strong = flux_[candidate % kFluxHistory] > kStrongChange * threshold;
    const std::int64_t onset = RefineOnset(centre_[candidate % kFluxHistory], strong);
    if (onset < 0 || onset - lastOnset_ < minGap_ || foundCount_ == std::size(found_)) {
        return;
    }
    lastOnset_ = onset;
    found_[foundCount_++] = onset;
}

bool OnsetDetector::PeakAt(std::size_t frame, float& threshold) const {
    const float value = flux_[frame % kFluxHistory];
    for (std::size_t f = frame - kLookBehind; f <= frame + kLookAhead; ++f) {
        if (f != frame && flux_[f % kFluxHistory] > value) {
            return false;
        }
    }
    float mean = 0.0f;
    for (std::size_t f = frame - kLookBehind - kMeanFrames; f < frame - kLookBehind; ++f) {
        mean += flux_[f % kFluxHistory];
    }
    mean /= static_cast<float>(kMeanFrames);
    threshold = kThresholdFloor + kThresholdFactor * mean;
    return value > threshold;
}

float OnsetDetector::BlockEnergy(const float* energies, std::int64_t block) const {
    if (block < 0 || block >= blocks_ ||
        blocks_ - block > static_cast<std::int64_t>(kBlockHistory)) {
        return 0.0f;
    }
    return energies[static_cast<std::size_t>(block) % kBlockHistory];
}

std::int64_t OnsetDetector::FirstRise(const float* energies, std::int64_t first, std::int64_t last,
                                      std::int64_t levelFrom) const {
    // The level before the search window: the median of its blocks, robust to a click.
    float level[64];
    std::size_t count = 0;
    for (std::int64_t b = std::max<std::int64_t>(0, levelFrom);
         b < first && count < std::size(level); ++b) {
        level[count++] = BlockEnergy(energies, b);
    }
    float background = 0.0f;
    if (count > 0) {
        std::nth_element(level, level + count / 2, level + count);
        background = level[count / 2];
    }
    float peak = 0.0f;
    std::int64_t peakBlock = first;
    for (std::int64_t b = first; b <= last; ++b) {
        if (BlockEnergy(energies, b) > peak) {
            peak = BlockEnergy(energies, b);
            peakBlock = b;
        }
    }
    const float needed = std::max(kRiseRatio * background, kPeakFraction * peak);
    if (peak <= needed) {
        return -1;
    }
    // Back from the loudest block through the run of raised blocks that leads to it (a gap
    // of one block is bridged): its start is the onset, not an earlier stray rise.
    std::int64_t start = peakBlock;
    while (start > first && (BlockEnergy(energies, start - 1) > needed ||
                             (start - 2 >= first && BlockEnergy(energies, start - 2) > needed))) {
        --start;
    }
    return start;
    return -1;
}

std::int64_t OnsetDetector::RefineOnset(std::int64_t centre, bool strongChange) const {
    const auto block = static_cast<std::int64_t>(blockSize_);
    const auto seconds = [&](double s) { return static_cast<std::int64_t>(s * rate_) / block; };
    const std::int64_t centreBlock = centre / block;
    const std::int64_t first = std::max<std::int64_t>(0, centreBlock - seconds(kSearchBefore));
    const std::int64_t last = std::min(blocks_ - 1, centreBlock + seconds(kSearchAfter));
    if (last <= first) {
        return -1;
    }
    // The level of the whole signal shows a strum's first string even when it is a low one;
    // the level of its changes (the pick's click) shows it over a chord still ringing.
    const std::int64_t levelFrom = first - seconds(kLevelSpan);
    const std::int64_t byLevel = FirstRise(blockEnergy_, first, last, levelFrom);
    const std::int64_t byClick = FirstRise(clickEnergy_, first, last, levelFrom);
    if (byLevel >= 0 || byClick >= 0) {
        const std::int64_t b = byLevel < 0   ? byClick
                               : byClick < 0 ? byLevel
                                             : std::min(byLevel, byClick);
        return b * block;
    }
    // The spectrum changed but the level did not rise: beating partials rather than a new
    // strum, unless the change was strong (a quiet note over a loud chord).
    return strongChange ? centre : -1;
}

}  // namespace kelwise
