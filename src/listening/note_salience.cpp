/*
 * Turns a window of samples into a level for each candidate MIDI note. The constructor sizes a
 * power-of-two Hann window of about 0.17 s and a transform twice that long. It lays a
 * fifth-semitone grid over the spectrum and precomputes unit-length sparse comb templates, one per
 * candidate and shape, with their Gram matrix. Analyse computes the RMS, reads magnitudes onto the
 * grid and keeps a copy as raw_. It measures fundamentals from raw_, whitens the grid, and fits
 * the templates by non-negative sparse coordinate descent. All buffers are members reused on each
 * call, so calls must not overlap.
 */
#include "listening/note_salience.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <numeric>

namespace kelwise {
namespace {

constexpr double kWindowSeconds = 0.17;
constexpr int kGridPerSemitone = 5;
// Grid cell j sits at kGridLow + j/5 semitones, so candidate 36 falls at j = 2.5, which
// MeasureFundamentals rounds to 3.
constexpr double kGridLow = kLowestCandidate - 0.5;
constexpr double kHighestGridNote = 112.0;  // about 5.3 kHz
constexpr int kMaxHarmonics = 24;
// How far a harmonic's peak reaches on the grid (semitones), and the weight of harmonic h.
constexpr double kPeakHalfWidth = 0.45;
constexpr double kHarmonicDecay = 1.0;
// Whitening: the envelope spans an octave; the floor is this share of it.
constexpr int kEnvelopeHalfSpan = 6 * kGridPerSemitone;
// The envelope's exponent when dividing: 1 would flatten the spectrum fully, 0 would only subtract
// the floor.
constexpr float kWhitening = 0.8f;
constexpr float kFloorShare = 1.0f;
// Sparsity of the fit, as a share of the largest projection, and its sweeps.
constexpr float kSparsity = 0.04f;
constexpr int kSweeps = 150;
// A note whose fundamental is this far below the strongest peak cannot sound; without this
// rule the note an octave or a twelfth below a chord's notes explains them all at once.
constexpr float kFundamentalShare = 0.05f;
// How far from a note's pitch (semitones) its fundamental's peak is looked for.
constexpr double kFundamentalReach = 0.4;

}  // namespace

double FrequencyToMidi(double hz) {
    // A4 = 440 Hz is MIDI 69; 220 Hz gives 69 + 12*(-1) = 57.
    return 69.0 + 12.0 * std::log2(hz / 440.0);
}

double MidiToFrequency(double midi) {
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

// Initialisers depend on the header's member order, since windowSize_ uses rate_ and fft_ uses
// windowSize_. At 44100 Hz, 0.17 s is 7497 samples, rounded up to 8192; the transform is 16384
// long, so bins are about 2.69 Hz apart.
NoteSalience::NoteSalience(int sampleRate)
    : rate_(std::max(sampleRate, 1000)),
      windowSize_(std::bit_ceil(static_cast<std::size_t>(kWindowSeconds * rate_))),
      fft_(2 * windowSize_),
      window_(windowSize_),
      magnitudes_(fft_.Bins()) {
    HannWindow(window_);
    // BuildGrid must run first: the templates read gridSize_ and gridHz_.
    BuildGrid();
    BuildTemplates();
}

void NoteSalience::BuildGrid() {
    // 0.45 of the rate keeps below Nyquist: at 44100 Hz that is MIDI 134.8, so the cap of 112
    // wins; at 8000 Hz, 3600 Hz is about MIDI 105.4.
    const double top = std::min(kHighestGridNote, FrequencyToMidi(0.45 * rate_));
    // At 44100 Hz, (112 - 35.5) * 5 = 382.5, truncated to 382 cells; at least one cell at any
    // rate.
    gridSize_ = static_cast<std::size_t>(std::max(1.0, (top - kGridLow) * kGridPerSemitone));
    const double binHz = static_cast<double>(rate_) / static_cast<double>(fft_.Size());
    gridHz_.resize(gridSize_);
    gridFirst_.resize(gridSize_);
    gridLast_.resize(gridSize_);
    grid_.assign(gridSize_, 0.0f);
    envelope_.assign(gridSize_, 0.0f);
    raw_.assign(gridSize_, 0.0f);
    const double half = 0.5 / kGridPerSemitone;
    for (std::size_t j = 0; j < gridSize_; ++j) {
        const double midi = kGridLow + static_cast<double>(j) / kGridPerSemitone;
        gridHz_[j] = MidiToFrequency(midi);
        // Each cell reads the linear bins within its ±0.1 semitone. Near 65.4 Hz that span is
        // under a bin wide (bins 24.2 to 24.5), so first exceeds last and Analyse interpolates.
        gridFirst_[j] = static_cast<std::size_t>(std::ceil(MidiToFrequency(midi - half) / binHz));
        gridLast_[j] = static_cast<std::size_t>(std::floor(MidiToFrequency(midi + half) / binHz));
    }
}

// The height of a windowed partial's peak `hz` away from it, as the grid reads it: the main
// lobe of the Hann window's transform (zero two bins out), at least kPeakHalfWidth wide so that
// slightly stretched or detuned partials still fall into it.
float NoteSalience::PeakShape(double partialHz, std::size_t j) const {
    // The lobe's width follows the samples actually windowed, not the zero-padded transform, so
    // this uses windowSize_.
    const double resolution = static_cast<double>(rate_) / static_cast<double>(windowSize_);
    const double cellHalf =
        0.5 * (MidiToFrequency(kGridLow + (static_cast<double>(j) + 0.5) / kGridPerSemitone) -
               MidiToFrequency(kGridLow + (static_cast<double>(j) - 0.5) / kGridPerSemitone));
    // A partial inside the cell's own half-width counts as dead centre; beyond it, the distance is
    // in window bins.
    const double away = std::max(0.0, std::abs(gridHz_[j] - partialHz) - cellHalf) / resolution;
    double lobe = 0.0;
    if (away < 1e-6) {
        lobe = 1.0;
    } else if (away < 2.0) {
        const double sinc = std::sin(std::numbers::pi * away) / (std::numbers::pi * away);
        lobe = std::abs(sinc / (1.0 - away * away));
    }
    const double semitones = std::abs(FrequencyToMidi(gridHz_[j]) - FrequencyToMidi(partialHz));
    // A floor in semitones: within 0.45 + 0.2 = 0.65 semitone the shape falls linearly from 1, so
    // 0.325 semitone away still reads 0.5 even where the lobe has died.
    const double near = std::max(0.0, 1.0 - semitones / (kPeakHalfWidth + 1.0 / kGridPerSemitone));
    return static_cast<float>(std::max(lobe, near));
}

void NoteSalience::BuildTemplates() {
    // The partials' weights of the shapes: 1/h^tilt, the fundamental's times `fundamental`.
    struct Shape {
        double tilt, fundamental;
    };
    constexpr std::array<Shape, kShapes> kShapeWeights = {Shape{1.0, 1.0}, Shape{1.0, 0.25},
                                                          Shape{0.5, 1.0}, Shape{0.5, 0.25}};
    const double top = kGridLow + static_cast<double>(gridSize_) / kGridPerSemitone;
    std::vector<float> column(gridSize_);
    for (std::size_t k = 0; k < kColumns; ++k) {
        // Columns are grouped by shape: there are 65 candidates, so k = 70 is shape 1 of note 36 +
        // 5 = 41.
        const Shape& shape = kShapeWeights[k / kCandidates];
        std::fill(column.begin(), column.end(), 0.0f);
        const double note = kLowestCandidate + static_cast<double>(k % kCandidates);
        for (int h = 1; h <= kMaxHarmonics; ++h) {
            const double at = note + 12.0 * std::log2(static_cast<double>(h));
            // Higher harmonics only rise further, so the first that would reach past the grid's
            // top ends the comb.
            if (at > top - kPeakHalfWidth) {
                break;
            }
            const double weight =
                std::pow(static_cast<double>(h), -shape.tilt) * (h == 1 ? shape.fundamental : 1.0);
            const double partialHz = MidiToFrequency(at);
            for (std::size_t j = 0; j < gridSize_; ++j) {
                const float peak = PeakShape(partialHz, j);
                if (peak > 0.0f) {
                    // Overlapping partials take the larger value rather than the sum, so a cell
                    // between two harmonics is not counted twice.
                    column[j] = std::max(column[j], static_cast<float>(weight) * peak);
                }
            }
        }
        // Unit length makes every Gram diagonal 1 and lets notes with many or few partials compete
        // on equal terms; an all-zero column stays empty.
        const float norm =
            std::sqrt(std::inner_product(column.begin(), column.end(), column.begin(), 0.0f));
        columns_[k].clear();
        for (std::size_t j = 0; j < gridSize_; ++j) {
            if (column[j] > 0.0f && norm > 0.0f) {
                columns_[k].push_back({j, column[j] / norm});
            }
        }
    }
    // gram_[a][b] is the dot product of columns a and b, found by scattering a into a dense vector
    // and walking b's entries; Solve updates the fit from it without touching the grid.
    gram_.assign(kColumns * kColumns, 0.0f);
    std::vector<float> dense(gridSize_);
    for (std::size_t a = 0; a < kColumns; ++a) {
        std::fill(dense.begin(), dense.end(), 0.0f);
        for (const Entry& e : columns_[a]) {
            dense[e.bin] = e.value;
        }
        for (std::size_t b = 0; b < kColumns; ++b) {
            float sum = 0.0f;
            for (const Entry& e : columns_[b]) {
                sum += dense[e.bin] * e.value;
            }
            gram_[a * kColumns + b] = sum;
        }
    }
}

void NoteSalience::Analyse(std::span<const float> samples, NoteLevels& out,
                           const std::array<bool, 128>* candidates) {
    out = NoteLevels{};
    // Only the first WindowSize() samples are read; shorter input goes to the transform with the
    // window cut to the same length.
    const std::size_t count = std::min(samples.size(), windowSize_);
    double energy = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const float x = std::isfinite(samples[i]) ? samples[i] : 0.0f;
        energy += static_cast<double>(x) * x;
    }
    out.rms = count > 0 ? static_cast<float>(std::sqrt(energy / static_cast<double>(count))) : 0.0f;
    // An RMS at or below 1e-6 returns with every level, peak and loudest at zero and no transform.
    if (!(out.rms > 1e-6f)) {
        return;
    }
    fft_.Magnitudes(samples.first(count), std::span<const float>(window_).first(count),
                    magnitudes_);
    const double binHz = static_cast<double>(rate_) / static_cast<double>(fft_.Size());
    for (std::size_t j = 0; j < gridSize_; ++j) {
        // A cell spanning bins takes their largest magnitude, so a peak between cell centres is
        // not lost.
        if (gridFirst_[j] <= gridLast_[j] && gridLast_[j] < magnitudes_.size()) {
            grid_[j] = *std::max_element(
                magnitudes_.begin() + static_cast<std::ptrdiff_t>(gridFirst_[j]),
                magnitudes_.begin() + static_cast<std::ptrdiff_t>(gridLast_[j]) + 1);
        } else {
            // Finer than the transform's bins: read between the two nearest bins.
            const double at = gridHz_[j] / binHz;
            // k is capped at size - 2 so k + 1 stays in range; at = 24.3 mixes 70% of bin 24 with
            // 30% of bin 25.
            const auto k = std::min(static_cast<std::size_t>(at), magnitudes_.size() - 2);
            const double t = at - static_cast<double>(k);
            grid_[j] = static_cast<float>((1.0 - t) * magnitudes_[k] + t * magnitudes_[k + 1]);
        }
        if (!std::isfinite(grid_[j])) {
            grid_[j] = 0.0f;
        }
    }
    std::copy(grid_.begin(), grid_.end(), raw_.begin());
    // Solve reads out.peak, so the fundamentals must be measured before it; they read raw_, which
    // Whiten leaves unchanged.
    MeasureFundamentals(out);
    Whiten();
    Solve(out, candidates);
}

void NoteSalience::Whiten() {
    // Running mean over the octave around each grid bin.
    std::vector<float>& env = envelope_;
    double sum = 0.0;
    std::size_t from = 0, to = 0;  // the sum covers [from, to)
    for (std::size_t j = 0; j < gridSize_; ++j) {
        const std::size_t lo =
            j > static_cast<std::size_t>(kEnvelopeHalfSpan) ? j - kEnvelopeHalfSpan : 0;
        const std::size_t hi = std::min(gridSize_, j + kEnvelopeHalfSpan + 1);
        // Both ends only advance, so the running mean costs one pass; near the edges the span is
        // cut and divided by its true width (to - from).
        while (to < hi) {
            sum += grid_[to++];
        }
        while (from < lo) {
            sum -= grid_[from++];
        }
        // The clamp at 0 absorbs rounding left by adding and removing floats in a double sum.
        env[j] = static_cast<float>(std::max(sum, 0.0) / static_cast<double>(to - from));
    }
    float top = *std::max_element(env.begin(), env.end());
    // No envelope is taken below 1e-4 of the largest, so quiet regions are not divided by near
    // zero.
    const float tiny = std::max(top * 1e-4f, 1e-12f);
    for (std::size_t j = 0; j < gridSize_; ++j) {
        const float e = std::max(env[j], tiny);
        const float above = std::max(0.0f, grid_[j] - kFloorShare * e);
        // Only what stands above the local mean survives, divided by the envelope to the power
        // 0.8: a cell of 3 over an envelope of 1 becomes 2.
        grid_[j] = above / std::pow(e, kWhitening);
    }
}

void NoteSalience::MeasureFundamentals(NoteLevels& out) const {
    // Heights are shares of the strongest raw cell, so they do not depend on loudness.
    const float strongest = *std::max_element(raw_.begin(), raw_.end());
    if (!(strongest > 0.0f)) {
        return;
    }
    // 0.4 * 5 = 2 cells either side of the note's centre.
    constexpr auto kReach = static_cast<std::size_t>(kFundamentalReach * kGridPerSemitone);
    for (std::size_t c = 0; c < kCandidates; ++c) {
        const auto note = static_cast<std::size_t>(kLowestCandidate) + c;
        const auto centre = static_cast<std::size_t>(
            std::lround((static_cast<double>(note) - kGridLow) * kGridPerSemitone));
        const std::size_t from = centre > kReach ? centre - kReach : 0;
        // Where a note lies beyond the grid's top, from passes to, the loop does nothing and the
        // note's peaks stay 0.
        const std::size_t to = std::min(gridSize_ - 1, centre + kReach);
        float peak = 0.0f;
        float own = 0.0f;
        std::size_t ownAt = 0;
        for (std::size_t j = from; j <= to; ++j) {
            peak = std::max(peak, raw_[j]);
            const bool localMaximum =
                j > 0 && j + 1 < gridSize_ && raw_[j] >= raw_[j - 1] && raw_[j] >= raw_[j + 1];
            if (localMaximum && raw_[j] > own) {
                own = raw_[j];
                ownAt = j;
            }
        }
        out.peak[note] = peak / strongest;
        out.ownPeak[note] = own / strongest;
        out.prominence[note] = own > 0.0f ? Prominence(ownAt) : 0.0f;
    }
}

// Divides the peak by the higher of the lowest points within five cells (one semitone) on each
// side: a peak of 1 with minima 0.1 and 0.25 gives 4; 1e-12 guards empty valleys.
float NoteSalience::Prominence(std::size_t at) const {
    constexpr auto kSpan = static_cast<std::size_t>(kGridPerSemitone);
    float left = raw_[at], right = raw_[at];
    for (std::size_t j = at > kSpan ? at - kSpan : 0; j < at; ++j) {
        left = std::min(left, raw_[j]);
    }
    for (std::size_t j = at + 1; j < gridSize_ && j <= at + kSpan; ++j) {
        right = std::min(right, raw_[j]);
    }
    return raw_[at] / std::max(std::max(left, right), 1e-12f);
}

void NoteSalience::Solve(NoteLevels& out, const std::array<bool, 128>* candidates) {
    float largest = 0.0f;
    for (std::size_t k = 0; k < kColumns; ++k) {
        float sum = 0.0f;
        for (const Entry& e : columns_[k]) {
            sum += grid_[e.bin] * e.value;
        }
        projection_[k] = sum;
        largest = std::max(largest, sum);
    }
    solution_.fill(0.0f);
    fitted_.fill(0.0f);
    // When no column projects positively, every level stays zero.
    if (!(largest > 0.0f)) {
        return;
    }
    for (std::size_t c = 0; c < kCandidates; ++c) {
        const auto note = static_cast<std::size_t>(kLowestCandidate) + c;
        // A note whose fundamental peak is under 5% of the strongest is excluded from every shape,
        // as is any note the candidate set leaves out.
        const bool allowed =
            out.peak[note] >= kFundamentalShare && (candidates == nullptr || (*candidates)[note]);
        // Without the expected chord to narrow the candidates, one shape per note keeps
        // octaves apart.
        for (std::size_t shape = 0; shape < kShapes; ++shape) {
            allowed_[shape * kCandidates + c] = allowed && (shape == 0 || candidates != nullptr);
        }
    }
    // The penalty is 4% of the largest projection; a column whose projection never beats it stays
    // at zero.
    const float penalty = kSparsity * largest;
    for (int sweep = 0; sweep < kSweeps; ++sweep) {
        float change = 0.0f;
        for (std::size_t k = 0; k < kColumns; ++k) {
            const float diagonal = gram_[k * kColumns + k];
            if (diagonal <= 0.0f || !allowed_[k]) {
                continue;
            }
            // Coordinate descent on half the squared error plus penalty times the sum: projection
            // - fitted is column k's residual correlation, dividing by the diagonal gives the
            // exact step along k, and the clamp keeps levels non-negative.
            const float next =
                std::max(0.0f, solution_[k] + (projection_[k] - penalty - fitted_[k]) / diagonal);
            const float delta = next - solution_[k];
            if (delta != 0.0f) {
                solution_[k] = next;
                const float* row = &gram_[k * kColumns];
                // fitted_ stays equal to gram_ * solution_ by adding delta times row k, so later
                // columns in the same sweep see this change.
                for (std::size_t d = 0; d < kColumns; ++d) {
                    fitted_[d] += delta * row[d];
                }
                change = std::max(change, std::abs(delta));
            }
        }
        // Ends once a whole sweep moves no coefficient more than 1e-5 of the largest projection,
        // or after 150 sweeps.
        if (change < 1e-5f * largest) {
            break;
        }
    }
    for (std::size_t c = 0; c < kCandidates; ++c) {
        const int note = kLowestCandidate + static_cast<int>(c);
        float level = 0.0f;
        for (std::size_t shape = 0; shape < kShapes; ++shape) {
            // A note's level sums its shapes; without candidates only shape 0 can be nonzero.
            level += solution_[shape * kCandidates + c];
        }
        out.level[static_cast<std::size_t>(note)] = level;
        // loudest covers only 40..88, though levels are written for 36..100.
        if (note >= kLowestHeardNote && note <= kHighestHeardNote) {
            out.loudest = std::max(out.loudest, level);
        }
    }
}

}  // namespace kelwise
