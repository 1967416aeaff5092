#pragma once
// The drill types. A drill asks single questions (one chord at a position) or question/answer
// pairs (two chords); the new-drill dialog offers the first four.

#include <string_view>

namespace kelwise {

namespace drill_type {
inline constexpr int kNone = 0;
inline constexpr int kPerformance = 1;
inline constexpr int kReading = 2;
inline constexpr int kPivot = 3;
inline constexpr int kSequence = 4;
inline constexpr int kPerformanceThenReading = 5;
inline constexpr int kFingerTraining = 6;
inline constexpr int kBasicPerformance = 7;
inline constexpr int kBasicReading = 8;
inline constexpr int kBasicQA = 9;
inline constexpr int kFamilyTraining = 10;
inline constexpr int kPlayAlong = 11;  // the chords of the current group, in a loop
// A chord progression in order, time round after time round; its questions are given whole.
inline constexpr int kProgression = 12;
inline constexpr int kLast = kProgression;
}  // namespace drill_type

// Types 1..12 are drills; 0 and everything above 12 are not.
constexpr bool IsDrillType(int type) {
    return type >= drill_type::kPerformance && type <= drill_type::kLast;
}
constexpr bool IsPairType(int type) {
    return type == drill_type::kPivot || type == drill_type::kSequence ||
           type == drill_type::kBasicQA;
}
// "Performance", "Reading" ...; empty for a value that is no drill.
std::string_view DrillTypeName(int type);

}  // namespace kelwise
