#pragma once
// Which notes sound in a stretch of audio: a level for every MIDI note from kLowestCandidate
// to kHighestCandidate, of which the guitar's range kLowestHeardNote..kHighestHeardNote is
// judged.
//
// The magnitude spectrum is read onto a grid of fifth-semitones and whitened (divided by its
// own envelope over an octave, less the floor), so that the body's resonances, the pickup and
// steady noise weigh little. Every candidate note is a harmonic comb on that grid, each partial
// as wide as the analysis window's main lobe (wide at low pitches, where a semitone is a few
// hertz); the levels are the non-negative mix of combs that best explains the whitened
// spectrum (non-negative least squares with a little sparsity). Fitting all notes at once,
// rather than summing each note's harmonics on its own, keeps the octave and the twelfth of a
// sounding note from being heard as notes of their own, which matters because chord shapes
// double their root.
//
// When the caller knows which notes may sound (the expected chord and the likely mistakes),
// only those are fitted, and each gets several combs: partials falling as 1/h or as 1/sqrt(h),
// each with a full or a weak fundamental. Plucked strings differ in exactly these ways (where
// they are plucked, a magnetic pickup's weak low end, a bright or a dull string), so their
// mix fits any guitar without learning one; with every note allowed, such freedom would let
// a note explain its octave's partials, so the open analysis keeps one comb per note.
//
// Beside the levels, the grid before whitening gives each note's fundamental peak: its height
// and whether it is a peak of its own that stands clear of its surroundings.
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
    // The same for a peak that is the spectrum's own there: a local maximum within a few tenths
    // of a semitone of the note's fundamental; 0 where the spectrum only slopes (the skirt of a
    // neighbouring peak).
    std::array<float, 128> ownPeak{};
    // How far that peak stands above the higher of the lowest points within a semitone either
    // side (a ratio; 0 without a peak): a true partial stands well clear, a ripple on the slope
    // of a neighbouring peak (as a room's echoes make) does not.
    std::array<float, 128> prominence{};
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

    // Fewer samples than WindowSize() are zero-padded. With `candidates` (by MIDI note), only
    // those notes may explain the spectrum.
    void Analyse(std::span<const float> samples, NoteLevels& out,
                 const std::array<bool, 128>* candidates = nullptr);

  private:
    struct Entry {
        std::size_t bin;
        float value;
    };
    void BuildGrid();
    void BuildTemplates();
    float PeakShape(double partialHz, std::size_t j) const;
    // The peaks at the candidates' fundamentals, from the grid before whitening.
    void MeasureFundamentals(NoteLevels& out) const;
    float Prominence(std::size_t at) const;
    void Whiten();
    void Solve(NoteLevels& out, const std::array<bool, 128>* candidates);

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
    // Each candidate has kShapes templates, column shape * kCandidates + candidate.
    static constexpr std::size_t kShapes = 4;
    static constexpr std::size_t kColumns = kCandidates * kShapes;
    std::array<std::vector<Entry>, kColumns> columns_;
    std::vector<float> gram_;  // kColumns x kColumns
    std::array<float, kColumns> projection_{};
    std::array<float, kColumns> solution_{};
    std::array<float, kColumns> fitted_{};  // gram_ * solution_
    std::array<bool, kColumns> allowed_{};
};

}  // namespace kelwise
