/*
 * Estimates the pitch of a single held note. Process stores samples in a ring, and once a whole
 * frame has arrived, every hop it unrolls the ring oldest-first and calls FramePitch. FramePitch
 * removes the mean and builds the autocorrelation through two transforms. It then forms the
 * cumulative-mean-normalised difference from that autocorrelation and the running sums of squares,
 * picks a dip, and RefinePeriod measures that dip again across several periods. Process smooths
 * the result with a median of up to five readings. DifferenceAt and Interpolated read cumulative_
 * and autocorrelation_, which only FramePitch fills, so they are valid only after it.
 */
#include "listening/pitch_tracker.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kelwise {
namespace {

// At 48 kHz a frame is 0.085 * 48000 = 4080 samples, which bit_ceil rounds up to 4096, and a hop
// is 960 samples.
constexpr double kFrameSeconds = 0.085;
constexpr double kHopSeconds = 0.02;
// The first dip of the normalised difference below kClearDip is the period; without one, the
// deepest dip counts when it is below kUnclearDip.
constexpr double kClearDip = 0.15;
constexpr double kUnclearDip = 0.35;
// A frame whose RMS, after the mean is removed, falls below this is unvoiced.
constexpr float kQuietest = 3e-4f;
// A reading this far from the recent ones starts a new note.
constexpr double kNewNoteCents = 50.0;
// Voicing is dropped only after this many unvoiced frames in a row, so one unclear frame keeps the
// last reading.
constexpr std::size_t kUnvoicedFrames = 3;

// Insertion sort into a local array, with count capped at 8 (Process passes at most 5); for an
// even count it returns the upper middle value, sorted[2] of 4.
double Median(const double* values, std::size_t count) {
    double sorted[8] = {};
    count = std::min<std::size_t>(count, 8);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t j = i;
        for (; j > 0 && sorted[j - 1] > values[i]; --j) {
            sorted[j] = sorted[j - 1];
        }
        sorted[j] = values[i];
    }
    return sorted[count / 2];
}

}  // namespace

// For example, 220 Hz against 440 Hz gives -1200.
double CentsBetween(double hz, double targetHz) {
    return 1200.0 * std::log2(hz / targetHz);
}

// The rate is at least 1000. At 48 kHz, maxLag_ is min(2048, 1263 + 2) = 1265 and minLag_ is 34.
// The transforms are twice the frame so the zero-padded product gives a linear, not circular,
// autocorrelation.
PitchTracker::PitchTracker(int sampleRate)
    : rate_(std::max(sampleRate, 1000)),
      frameSize_(std::bit_ceil(static_cast<std::size_t>(kFrameSeconds * rate_))),
      hop_(std::max<std::size_t>(1, static_cast<std::size_t>(kHopSeconds * rate_))),
      maxLag_(std::min(frameSize_ / 2, static_cast<std::size_t>(rate_ / kLowestHz) + 2)),
      minLag_(std::max<std::size_t>(2, static_cast<std::size_t>(rate_ / kHighestHz))),
      fft_(2 * frameSize_),
      ring_(frameSize_, 0.0f),
      frame_(frameSize_, 0.0f),
      centred_(frameSize_, 0.0f),
      power_(2 * frameSize_, 0.0f),
      cumulative_(frameSize_ + 1, 0.0),
      autocorrelation_(frameSize_, 0.0f),
      normalised_(frameSize_, 1.0f),
      inverse_(2 * frameSize_) {}

void PitchTracker::Reset() {
    std::fill(ring_.begin(), ring_.end(), 0.0f);
    seen_ = 0;
    sinceFrame_ = 0;
    recentCount_ = 0;
    unvoicedRun_ = 0;
    reading_ = PitchReading{};
}

bool PitchTracker::Process(std::span<const float> samples) {
    bool analysed = false;
    for (float sample : samples) {
        // Non-finite samples enter the ring as zero.
        ring_[seen_ % frameSize_] = std::isfinite(sample) ? sample : 0.0f;
        ++seen_;
        // Nothing is analysed until the ring is full. sinceFrame_ is first reset at that point, so
        // the first frame ends at sample frameSize_ and later frames follow every hop_ samples.
        if (++sinceFrame_ < hop_ || seen_ < frameSize_) {
            continue;
        }
        sinceFrame_ = 0;
        analysed = true;
        // The slot the next sample will overwrite holds the oldest sample, so the two copies
        // unroll the ring into time order.
        const std::size_t oldest = seen_ % frameSize_;
        std::copy(ring_.begin() + static_cast<std::ptrdiff_t>(oldest), ring_.end(), frame_.begin());
        std::copy(ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(oldest),
                  frame_.begin() + static_cast<std::ptrdiff_t>(frameSize_ - oldest));
        double clarity = 0.0;
        float level = 0.0f;
        const double hz = FramePitch(frame_, clarity, level);
        reading_.level = level;
        // An unvoiced frame updates only the level, and hz keeps its last value.
        if (hz <= 0.0) {
            if (++unvoicedRun_ >= kUnvoicedFrames) {
                reading_.voiced = false;
                recentCount_ = 0;
            }
            continue;
        }
        unvoicedRun_ = 0;
        // A jump is measured against the smoothed reading. Emptying the median lets a retuned
        // string read its new pitch on the very next frame.
        if (recentCount_ > 0 && std::abs(CentsBetween(hz, reading_.hz)) > kNewNoteCents) {
            recentCount_ = 0;
        }
        // When the window is full, the oldest reading slides out.
        if (recentCount_ == kMedianFrames) {
            std::copy(recent_ + 1, recent_ + kMedianFrames, recent_);
            --recentCount_;
        }
        recent_[recentCount_++] = hz;
        reading_.hz = Median(recent_, recentCount_);
        reading_.clarity = clarity;
        reading_.voiced = true;
    }
    return analysed;
}

double PitchTracker::FramePitch(std::span<const float> frame, double& clarity, float& level) {
    const std::size_t w = std::min(frame.size(), frameSize_);
    clarity = 0.0;
    level = 0.0f;
    // A frame shorter than FrameSize() has no pitch.
    if (w < frameSize_) {
        return 0.0;
    }
    // Without its offset: a constant is no pitch, and a DC offset would hide the dips.
    double mean = 0.0;
    for (std::size_t i = 0; i < w; ++i) {
        mean += std::isfinite(frame[i]) ? frame[i] : 0.0;
    }
    mean /= static_cast<double>(w);
    double energy = 0.0;
    cumulative_[0] = 0.0;
    for (std::size_t i = 0; i < w; ++i) {
        const double x = (std::isfinite(frame[i]) ? frame[i] : 0.0) - mean;
        centred_[i] = static_cast<float>(x);
        energy += x * x;
        cumulative_[i + 1] = energy;
    }
    level = static_cast<float>(std::sqrt(energy / static_cast<double>(w)));
    // A non-finite energy or a near-silent frame gives no pitch; this also covers a constant
    // input, which is all zero once the mean is removed.
    if (!std::isfinite(energy) || level < kQuietest) {
        return 0.0;
    }
    // The autocorrelation: the power spectrum, extended evenly, transformed once more.
    fft_.Magnitudes(centred_, {}, std::span<float>(power_).first(fft_.Bins()));
    const std::size_t n = power_.size();
    for (std::size_t k = 0; k < fft_.Bins(); ++k) {
        power_[k] *= power_[k];
    }
    // The power spectrum is real and even, so the upper half mirrors the lower. A forward
    // transform of it then equals n times the inverse, and its real parts are the autocorrelation
    // times n.
    for (std::size_t k = fft_.Bins(); k < n; ++k) {
        power_[k] = power_[n - k];
    }
    inverse_.Magnitudes(power_, {}, std::span<float>());
    const float* spectrum = inverse_.Complex();
    for (std::size_t lag = 0; lag < frameSize_; ++lag) {
        // Only the real part of each bin is read; the imaginary parts of an even sequence vanish
        // apart from rounding.
        autocorrelation_[lag] = spectrum[2 * lag] / static_cast<float>(n);
    }
    // The cumulative-mean-normalised difference.
    double running = 0.0;
    normalised_[0] = 1.0f;
    std::size_t chosen = 0;
    double deepest = 2.0;
    std::size_t deepestLag = 0;
    // The running sum starts at lag 1, below minLag_, because the normalisation needs every lag.
    for (std::size_t lag = 1; lag <= maxLag_ + 1 && lag < frameSize_; ++lag) {
        const double d = DifferenceAt(static_cast<double>(lag));
        running += d;
        normalised_[lag] =
            running > 0.0 ? static_cast<float>(d * static_cast<double>(lag) / running) : 1.0f;
        if (lag < minLag_ || lag > maxLag_) {
            continue;
        }
        if (normalised_[lag] < deepest) {
            deepest = normalised_[lag];
            deepestLag = lag;
        }
        // The first dip under kClearDip is followed down: once the value stops falling, the lag
        // before it is taken.
        if (chosen == 0 && normalised_[lag] < kClearDip) {
            chosen = lag;
        }
        if (chosen != 0 && lag > chosen && normalised_[lag] >= normalised_[lag - 1]) {
            chosen = lag - 1;
            break;
        }
    }
    // With no clear dip, the deepest value in range is accepted only when it lies below
    // kUnclearDip.
    if (chosen == 0) {
        if (deepest >= kUnclearDip) {
            return 0.0;
        }
        chosen = deepestLag;
    }
    clarity = 1.0 - normalised_[chosen];
    const double period = RefinePeriod(static_cast<double>(chosen));
    return period > 0.0 ? static_cast<double>(rate_) / period : 0.0;
}

// d(lag) = sum of (x[i] - x[i+lag])^2 expands to the squares of x over [0, N-lag), plus those over
// [lag, N), minus 2r(lag). The max with zero absorbs float rounding, and a fractional lag is
// truncated.
double PitchTracker::DifferenceAt(double lagValue) const {
    const auto lag = static_cast<std::size_t>(lagValue);
    const std::size_t span = frameSize_ - lag;
    const double head = cumulative_[span];
    const double tail = cumulative_[frameSize_] - cumulative_[lag];
    return std::max(0.0, head + tail - 2.0 * autocorrelation_[lag]);
}

// Takes the vertex of a parabola through the three neighbours. For example, a=4, b=1, c=2 gives a
// curvature of 4 and an offset of 0.25, so the result is lag + 0.25. The offset is clamped to one
// sample and is 0 when the curvature is not positive.
double PitchTracker::Interpolated(std::size_t lag) const {
    const double a = DifferenceAt(static_cast<double>(lag - 1));
    const double b = DifferenceAt(static_cast<double>(lag));
    const double c = DifferenceAt(static_cast<double>(lag + 1));
    const double curvature = a - 2.0 * b + c;
    const double offset = curvature > 0.0 ? 0.5 * (a - c) / curvature : 0.0;
    return static_cast<double>(lag) + (std::isfinite(offset) ? std::clamp(offset, -1.0, 1.0) : 0.0);
}

// With frameSize_ 4096 and period 100.3: periods = 20, so the search runs around lag 2006 within
// min(2 + 5, 40) = 7 samples. The result is divided by 20, and so is the interpolation error.
double PitchTracker::RefinePeriod(double period) const {
    period = Interpolated(static_cast<std::size_t>(period));
    // The dip at the largest whole number of periods that leaves half the frame to compare;
    // the first estimate is good to a fraction of a sample, so a few samples either side reach
    // the dip but never the next multiple of the period.
    const auto periods = std::max<std::size_t>(
        1, static_cast<std::size_t>(static_cast<double>(frameSize_) * 0.5 / period));
    const double around = period * static_cast<double>(periods);
    auto best = static_cast<std::size_t>(std::lround(around));
    const std::size_t reach =
        std::min<std::size_t>(2 + periods / 4, static_cast<std::size_t>(0.4 * period));
    double bestValue = DifferenceAt(static_cast<double>(best));
    for (std::size_t lag = best > reach ? best - reach : 1;
         lag <= best + reach && lag + 1 < frameSize_ / 2 + frameSize_ / 4; ++lag) {
        const double d = DifferenceAt(static_cast<double>(lag));
        if (d < bestValue) {
            bestValue = d;
            best = lag;
        }
    }
    // Falls back to the single-period estimate when the dip's neighbours would leave the frame.
    if (best < 1 || best + 1 >= frameSize_) {
        return period;
    }
    return Interpolated(best) / static_cast<double>(periods);
}

}  // namespace kelwise
