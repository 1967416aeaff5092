#pragma once
// Which notes sound in a stretch of audio: a level for every MIDI note from kLowestCandidate
// to kHighestCandidate, of which the guitar's range kLowestHeardNote..kHighestHeardNote is
// judged.
//
// The magnitude spectrum is read onto a grid of fifth-semitones and whitened (divided by its
// own envelope over an octave, less the floor), so that the body's resonances, the pickup and
// steady noise weigh little. Every candidate note is a harmonic comb on that grid; the levels
// are the non-negative mix of combs that best explains the whitened spectrum (non-negative
// least squares with a little sparsity). Fitting all notes at once, rather than summing each
// note's harmonics on its own, keeps the octave and the twelfth of a sounding note from being
// heard as notes of their own, which matters because chord shapes double their root.
//
// Analyse() never allocates. One thread at a time.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "listening/real_fft.h"

namespace kelwise {

inline constexpr int kLowestHeardNote = 40;
inline constexpr int kHighestHeardNote = 88;
inline constexpr int kLowestCandidate = 36;
inline constexpr int kHighestCandidate = 100;

struct NoteLevels {
    std::array<float, 128> level{};  // by MIDI note; 0 outside the candidates
    // The spectrum's peak at each note's fundamental, as a share of the strongest peak, before
    // whitening: whether anything sounds at that pitch, whichever note it belongs to.
    std::array<float, 128> peak{};
    float loudest = 0.0f;  // the largest level of the heard range
    float rms = 0.0f;      // of the samples analysed
};

// MIDI note (fractional) of a frequency in Hz, and back, at A4 = 440 Hz.
double FrequencyToMidi(double hz);
double MidiToFrequency(double midi);

class NoteSalience {
  public:
    explicit NoteSalience(int sampleRate);

    int SampleRate() const { return rate_; }
    // The number of samples Analyse wants (about 170 ms).
    std::size_t WindowSize() const { return windowSize_; }

    // Fewer samples than WindowSize() are zero-padded.
    void Analyse(std::span<const float> samples, NoteLevels& out);

  private:
    struct Entry {
        std::size_t bin;
        float value;
    };
    void BuildGrid();
    void BuildTemplates();
    void Whiten();
    void Solve(NoteLevels& out);

    int rate_;
    std::size_t windowSize_;
    RealFft fft_;
    std::vector<float> window_;
    std::vector<float> magnitudes_;
    // The grid: position in semitones (MIDI) per grid bin and the linear bins it reads.
    std::size_t gridSize_ = 0;
    std::vector<double> gridHz_;
    std::vector<std::size_t> gridFirst_, gridLast_;  // linear bins; first > last: interpolate
    std::vector<float> grid_;
    std::vector<float> envelope_;
    std::vector<float> raw_;  // the grid before whitening
    // Templates: one sparse column per candidate note, unit length; their Gram matrix.
    static constexpr std::size_t kCandidates = kHighestCandidate - kLowestCandidate + 1;
    std::array<std::vector<Entry>, kCandidates> columns_;
    std::vector<float> gram_;  // kCandidates x kCandidates
    std::array<float, kCandidates> projection_{};
    std::array<float, kCandidates> solution_{};
    std::array<float, kCandidates> fitted_{};  // gram_ * solution_
    std::array<bool, kCandidates> allowed_{};
};

}  // namespace kelwise
