#pragma once
// Small generated signals for the listening tests: plucked notes with a few harmonics, strums
// of them, noise. Test code only.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "listening/note_salience.h"

namespace kelwise::signal {

// The amplitudes of harmonics 1..8; empty: 1/h.
using Timbre = std::vector<double>;
// A string heard through a magnetic pickup: its fundamental weak beside the third harmonic.
inline const Timbre kPickupTimbre = {0.2, 0.5, 1.0, 0.7, 0.25, 0.2, 0.35, 0.1};

// Adds a plucked note: harmonics 1..8 (at 1/h, or as `timbre` says), a 2 ms attack and a
// decay of `decay` seconds, after the click of the pick (3 ms of noise).
inline void AddPluck(std::vector<float>& out, int rate, double hz, double startSeconds,
                     float amplitude, double decay = 1.2, const Timbre& timbre = {}) {
    const auto start = static_cast<std::size_t>(startSeconds * rate);
    std::mt19937 random(static_cast<std::uint32_t>(hz * 1000.0 + startSeconds * 7.0));
    std::uniform_real_distribution<float> click(-amplitude, amplitude);
    for (std::size_t i = start;
         i < std::min(out.size(), start + static_cast<std::size_t>(0.003 * rate)); ++i) {
        out[i] += click(random);
    }
    for (std::size_t i = start; i < out.size(); ++i) {
        const double t = static_cast<double>(i - start) / rate;
        const double envelope = std::min(1.0, t / 0.002) * std::exp(-t / decay);
        double value = 0.0;
        for (int h = 1; h <= 8 && h * hz < 0.45 * rate; ++h) {
            const double weight =
                timbre.empty() ? 1.0 / h : timbre[static_cast<std::size_t>(h - 1)];
            value += weight * std::sin(2.0 * std::numbers::pi * h * hz * t);
        }
        out[i] += static_cast<float>(amplitude * envelope * value);
    }
}

// A strum of MIDI notes, lowest first, each `spreadMs` / (n-1) after the one before.
inline void AddStrum(std::vector<float>& out, int rate, const std::vector<int>& notes,
                     double startSeconds, double spreadMs = 20.0, float amplitude = 0.1f,
                     const Timbre& timbre = {}) {
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double delay = notes.size() > 1 ? spreadMs * 1e-3 * static_cast<double>(i) /
                                                    static_cast<double>(notes.size() - 1)
                                              : 0.0;
        AddPluck(out, rate, MidiToFrequency(notes[i]), startSeconds + delay, amplitude, 1.2,
                 timbre);
    }
}

inline void AddNoise(std::vector<float>& out, float rms, std::uint32_t seed = 7) {
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0.0f, rms);
    for (float& x : out) {
        x += noise(random);
    }
}

inline std::vector<float> Silence(int rate, double seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.0f);
}

}  // namespace kelwise::signal
