#pragma once
// Pitches are MIDI note numbers (60 is middle C); pitch classes are 0..11 with C = 0.
// Strings are numbered 1 (high E) to 6 (low E).

#include <array>
#include <string_view>

#include "base/numbers.h"

namespace kelwise {

constexpr int PitchClass(int pitch) {
    return Modulo(pitch, 12);
}

inline constexpr int kStringCount = 6;

// Standard-tuning open-string pitches by string number; index 0 is unused.
inline constexpr std::array<int, 7> kOpenStringPitch = {0, 64, 59, 55, 50, 45, 40};

constexpr int OpenPitch(int string) {
    return (string >= 1 && string <= kStringCount) ? At(kOpenStringPitch, string) : 0;
}

// The natural pitch classes of the degree indexes 0..6 (C D E F G A B).
inline constexpr std::array<int, 7> kNaturalPitchClass = {0, 2, 4, 5, 7, 9, 11};

constexpr int NaturalPitchClass(int degree) {
    return At(kNaturalPitchClass, Modulo(degree, 7));
}

}  // namespace kelwise
