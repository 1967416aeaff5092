#pragma once
// The pitch of a single held note, for the tuner.
//
// Each frame (about 90 ms, every 20 ms) gets the cumulative-mean-normalised difference function
// of the YIN method, computed through the autocorrelation in the frequency domain. The first
// dip below a threshold gives the period; the period is then measured again over as many whole
// periods as the frame holds, which divides the interpolation error by their number: a held
// note reads steady to well under a cent at any sample rate from 8 kHz up. A short median of
// the last frames keeps the reading calm without lagging a retuned string for long.
//
// Process() never allocates. One thread at a time.

#include <cstddef>
#include <span>
#include <vector>

#include "listening/real_fft.h"

namespace kelwise {

struct PitchReading {
    bool voiced = false;   // a clear pitch is heard
    double hz = 0.0;       // smoothed frequency when voiced
    double clarity = 0.0;  // 1 - the dip's depth: 1 a pure tone, 0 noise
    float level = 0.0f;    // RMS of the last frame
};

class PitchTracker {
  public:
    static constexpr double kLowestHz = 38.0;
    static constexpr double kHighestHz = 1400.0;

    explicit PitchTracker(int sampleRate);

    int SampleRate() const { return rate_; }
    void Reset();

    // Feeds samples; returns true when at least one new frame was analysed (the reading may
    // have changed).
    bool Process(std::span<const float> samples);
    const PitchReading& Reading() const { return reading_; }

    // The pitch of one frame of FrameSize() samples, unsmoothed; 0 when none is clear.
    double FramePitch(std::span<const float> frame, double& clarity, float& level);
    std::size_t FrameSize() const { return frameSize_; }

  private:
    double RefinePeriod(double period) const;
    // The lag of the difference function's dip at `lag`, to a fraction of a sample.
    double Interpolated(std::size_t lag) const;
    double DifferenceAt(double lag) const;

    int rate_;
    std::size_t frameSize_;
    std::size_t hop_;
    std::size_t maxLag_;
    std::size_t minLag_;
    RealFft fft_;
    std::vector<float> ring_;         // the last frameSize_ samples, indexed by sample count
    std::vector<float> frame_;        // oldest first
    std::vector<float> centred_;      // the frame less its mean
    std::vector<float> power_;        // |X|^2 for the autocorrelation
    std::vector<double> cumulative_;  // running sums of squares of frame_
    std::vector<float> autocorrelation_;
    std::vector<float> normalised_;
    RealFft inverse_;  // the autocorrelation as the transform of the power spectrum
    std::size_t seen_ = 0;
    std::size_t sinceFrame_ = 0;
    static constexpr std::size_t kMedianFrames = 5;
    double recent_[kMedianFrames] = {};
    std::size_t recentCount_ = 0;
    std::size_t unvoicedRun_ = 0;
    PitchReading reading_;
};

// Cents from `targetHz` to `hz` (positive: sharp).
double CentsBetween(double hz, double targetHz);

}  // namespace kelwise
