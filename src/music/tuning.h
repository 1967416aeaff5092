#pragma once
// Tunings travel as six characters whose codes are the MIDI pitches of strings 6 down to 1.

#include <string>
#include <string_view>

namespace kelwise {

inline constexpr std::string_view kStandardTuning = "(-27;@";  // 40 45 50 55 59 64

// Six characters: each code kept within 33..72, then raised so that no string is lower than the
// string below it. Any other length gives the standard tuning.
std::string NormaliseTuning(std::string_view text);

// Pitch of string 1..6 in a tuning text (which must be normalised).
int TuningPitch(std::string_view tuning, int string);

}  // namespace kelwise
