#include "listening/note_salience.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

namespace kelwise {
namespace {

constexpr double kWindowSeconds = 0.17;
constexpr int kGridPerSemitone = 5;
constexpr double kGridLow = kLowestCandidate - 0.5;
constexpr double kHighestGridNote = 112.0;  // about 5.3 kHz
constexpr int kMaxHarmonics = 24;
// How far a harmonic's peak reaches on the grid (semitones), and the weight of harmonic h.
constexpr double kPeakHalfWidth = 0.45;
constexpr double kHarmonicDecay = 1.0;
// Whitening: the envelope spans an octave; the floor is this share of it.
constexpr int kEnvelopeHalfSpan = 6 * kGridPerSemitone;
constexpr float kWhitening = 0.8f;
constexpr float kFloorShare = 1.0f;
// Sparsity of the fit, as a share of the largest projection, and its sweeps.
constexpr float kSparsity = 0.04f;
constexpr int kSweeps = 150;
// A note whose fundamental is this far below the strongest peak cannot sound; without this
// rule the note an octave or a twelfth below a chord's notes explains them all at once.
constexpr float kFundamentalShare = 0.05f;

}  // namespace

double FrequencyToMidi(double hz) {
    return 69.0 + 12.0 * std::log2(hz / 440.0);
}

double MidiToFrequency(double midi) {
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

NoteSalience::NoteSalience(int sampleRate)
    : rate_(std::max(sampleRate, 1000)),
      windowSize_(std::bit_ceil(static_cast<std::size_t>(kWindowSeconds * rate_))),
      fft_(2 * windowSize_),
      window_(windowSize_),
      magnitudes_(fft_.Bins()) {
    HannWindow(window_);
    BuildGrid();
    BuildTemplates();
}

void NoteSalience::BuildGrid() {
    const double top = std::min(kHighestGridNote, FrequencyToMidi(0.45 * rate_));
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
        gridFirst_[j] = static_cast<std::size_t>(std::ceil(MidiToFrequency(midi - half) / binHz));
        gridLast_[j] = static_cast<std::size_t>(std::floor(MidiToFrequency(midi + half) / binHz));
    }
}

void NoteSalience::BuildTemplates() {
    const double top = kGridLow + static_cast<double>(gridSize_) / kGridPerSemitone;
    std::vector<float> column(gridSize_);
    for (std::size_t c = 0; c < kCandidates; ++c) {
        std::fill(column.begin(), column.end(), 0.0f);
        const double note = kLowestCandidate + static_cast<double>(c);
        for (int h = 1; h <= kMaxHarmonics; ++h) {
            const double at = note + 12.0 * std::log2(static_cast<double>(h));
            if (at > top - kPeakHalfWidth) {
                break;
            }
            const double weight = std::pow(static_cast<double>(h), -kHarmonicDecay);
            const double centre = (at - kGridLow) * kGridPerSemitone;
            const auto from =
                static_cast<std::ptrdiff_t>(std::ceil(centre - kPeakHalfWidth * kGridPerSemitone));
            const auto to =
                static_cast<std::ptrdiff_t>(std::floor(centre + kPeakHalfWidth * kGridPerSemitone));
            for (std::ptrdiff_t j = std::max<std::ptrdiff_t>(0, from);
                 j <= to && j < static_cast<std::ptrdiff_t>(gridSize_); ++j) {
                const double distance = std::abs(static_cast<double>(j) - centre) /
                                        (kPeakHalfWidth * kGridPerSemitone + 1.0);
                const auto value = static_cast<float>(weight * (1.0 - distance));
                column[static_cast<std::size_t>(j)] =
                    std::max(column[static_cast<std::size_t>(j)], value);
            }
        }
        const float norm =
            std::sqrt(std::inner_product(column.begin(), column.end(), column.begin(), 0.0f));
        columns_[c].clear();
        for (std::size_t j = 0; j < gridSize_; ++j) {
            if (column[j] > 0.0f && norm > 0.0f) {
                columns_[c].push_back({j, column[j] / norm});
            }
        }
    }
    gram_.assign(kCandidates * kCandidates, 0.0f);
    std::vector<float> dense(gridSize_);
    for (std::size_t a = 0; a < kCandidates; ++a) {
        std::fill(dense.begin(), dense.end(), 0.0f);
        for (const Entry& e : columns_[a]) {
            dense[e.bin] = e.value;
        }
        for (std::size_t b = 0; b < kCandidates; ++b) {
            float sum = 0.0f;
            for (const Entry& e : columns_[b]) {
                sum += dense[e.bin] * e.value;
            }
            gram_[a * kCandidates + b] = sum;
        }
    }
}

void NoteSalience::Analyse(std::span<const float> samples, NoteLevels& out) {
    out = NoteLevels{};
    const std::size_t count = std::min(samples.size(), windowSize_);
    double energy = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const float x = std::isfinite(samples[i]) ? samples[i] : 0.0f;
        energy += static_cast<double>(x) * x;
    }
    out.rms = count > 0 ? static_cast<float>(std::sqrt(energy / static_cast<double>(count))) : 0.0f;
    if (!(out.rms > 1e-6f)) {
        return;
    }
    fft_.Magnitudes(samples.first(count), std::span<const float>(window_).first(count),
                    magnitudes_);
    const double binHz = static_cast<double>(rate_) / static_cast<double>(fft_.Size());
    for (std::size_t j = 0; j < gridSize_; ++j) {
        if (gridFirst_[j] <= gridLast_[j] && gridLast_[j] < magnitudes_.size()) {
            grid_[j] = *std::max_element(
                magnitudes_.begin() + static_cast<std::ptrdiff_t>(gridFirst_[j]),
                magnitudes_.begin() + static_cast<std::ptrdiff_t>(gridLast_[j]) + 1);
        } else {
            // Finer than the transform's bins: read between the two nearest bins.
            const double at = gridHz_[j] / binHz;
            const auto k = std::min(static_cast<std::size_t>(at), magnitudes_.size() - 2);
            const double t = at - static_cast<double>(k);
            grid_[j] = static_cast<float>((1.0 - t) * magnitudes_[k] + t * magnitudes_[k + 1]);
        }
        if (!std::isfinite(grid_[j])) {
            grid_[j] = 0.0f;
        }
    }
    std::copy(grid_.begin(), grid_.end(), raw_.begin());
    Whiten();
    Solve(out);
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
        while (to < hi) {
            sum += grid_[to++];
        }
        while (from < lo) {
            sum -= grid_[from++];
        }
        env[j] = static_cast<float>(std::max(sum, 0.0) / static_cast<double>(to - from));
    }
    float top = *std::max_element(env.begin(), env.end());
    const float tiny = std::max(top * 1e-4f, 1e-12f);
    for (std::size_t j = 0; j < gridSize_; ++j) {
        const float e = std::max(env[j], tiny);
        const float above = std::max(0.0f, grid_[j] - kFloorShare * e);
        grid_[j] = above / std::pow(e, kWhitening);
    }
}

void NoteSalience::Solve(NoteLevels& out) {
    float largest = 0.0f;
    for (std::size_t c = 0; c < kCandidates; ++c) {
        float sum = 0.0f;
        for (const Entry& e : columns_[c]) {
            sum += grid_[e.bin] * e.value;
        }
        projection_[c] = sum;
        largest = std::max(largest, sum);
    }
    solution_.fill(0.0f);
    fitted_.fill(0.0f);
    if (!(largest > 0.0f)) {
        return;
    }
    const float strongest = *std::max_element(raw_.begin(), raw_.end());
    for (std::size_t c = 0; c < kCandidates; ++c) {
        const double centre =
            (static_cast<double>(kLowestCandidate + static_cast<int>(c)) - kGridLow) *
            kGridPerSemitone;
        const auto from = static_cast<std::size_t>(std::max(0.0, centre - 2.0));
        const auto to = std::min(gridSize_ - 1, static_cast<std::size_t>(centre + 2.0));
        float peak = 0.0f;
        for (std::size_t j = from; j <= to; ++j) {
            peak = std::max(peak, raw_[j]);
        }
        allowed_[c] = peak >= kFundamentalShare * strongest;
        out.peak[static_cast<std::size_t>(kLowestCandidate) + c] =
            strongest > 0.0f ? peak / strongest : 0.0f;
    }
    const float penalty = kSparsity * largest;
    for (int sweep = 0; sweep < kSweeps; ++sweep) {
        float change = 0.0f;
        for (std::size_t c = 0; c < kCandidates; ++c) {
            const float diagonal = gram_[c * kCandidates + c];
            if (diagonal <= 0.0f || !allowed_[c]) {
                continue;
            }
            const float next =
                std::max(0.0f, solution_[c] + (projection_[c] - penalty - fitted_[c]) / diagonal);
            const float delta = next - solution_[c];
            if (delta != 0.0f) {
                solution_[c] = next;
                const float* row = &gram_[c * kCandidates];
                for (std::size_t d = 0; d < kCandidates; ++d) {
                    fitted_[d] += delta * row[d];
                }
                change = std::max(change, std::abs(delta));
            }
        }
        if (change < 1e-5f * largest) {
            break;
        }
    }
    for (std::size_t c = 0; c < kCandidates; ++c) {
        const int note = kLowestCandidate + static_cast<int>(c);
        out.level[static_cast<std::size_t>(note)] = solution_[c];
        if (note >= kLowestHeardNote && note <= kHighestHeardNote) {
            out.loudest = std::max(out.loudest, solution_[c]);
        }
    }
}

}  // namespace kelwise
