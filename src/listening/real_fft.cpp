/*
 * Wraps a single-precision FFTW real-to-complex plan together with its own FFTW-allocated buffers.
 * The constructor plans and the destructor frees, both under one process-wide mutex. Magnitudes
 * copies the input into the plan's buffer, applies the window when one is given, zero-pads, runs
 * the plan and converts bins to magnitudes.
 */
#include "listening/real_fft.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace kelwise {
namespace {

// FFTW keeps its planner state per process; this guards it for every RealFft.
std::mutex& PlannerMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

// The size is rounded down to even and kept at 2 or more: 7 becomes 6, and 0 becomes 2.
RealFft::RealFft(std::size_t size) : size_(std::max<std::size_t>(2, size & ~std::size_t{1})) {
    const std::lock_guard<std::mutex> lock(PlannerMutex());
    time_ = fftwf_alloc_real(size_);
    spectrum_ = reinterpret_cast<float*>(fftwf_alloc_complex(Bins()));
    plan_ = fftwf_plan_dft_r2c_1d(static_cast<int>(size_), time_,
                                  reinterpret_cast<fftwf_complex*>(spectrum_), FFTW_ESTIMATE);
}

RealFft::~RealFft() {
    const std::lock_guard<std::mutex> lock(PlannerMutex());
    fftwf_destroy_plan(static_cast<fftwf_plan>(plan_));
    fftwf_free(time_);
    fftwf_free(spectrum_);
}

void RealFft::Magnitudes(std::span<const float> input, std::span<const float> window,
                         std::span<float> magnitudes) {
    const std::size_t count = std::min(input.size(), size_);
    // The window is applied only when it covers every copied sample; a shorter or empty window
    // means none.
    const bool windowed = window.size() >= count;
    for (std::size_t i = 0; i < count; ++i) {
        time_[i] = windowed ? input[i] * window[i] : input[i];
    }
    std::fill(time_ + count, time_ + size_, 0.0f);
    fftwf_execute(static_cast<fftwf_plan>(plan_));
    // Only as many bins as `magnitudes` holds are written. An empty span runs the transform just
    // for Complex(), as PitchTracker's inverse does.
    const std::size_t bins = std::min(Bins(), magnitudes.size());
    for (std::size_t k = 0; k < bins; ++k) {
        magnitudes[k] = std::hypot(spectrum_[2 * k], spectrum_[2 * k + 1]);
    }
}

void HannWindow(std::span<float> out) {
    const double n = static_cast<double>(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Periodic: dividing by n rather than n - 1 gives out[0] = 0 and out[n/2] = 1.
        out[i] = static_cast<float>(
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / n));
    }
}

}  // namespace kelwise
