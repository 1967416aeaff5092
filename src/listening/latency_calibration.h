#pragma once
// The round trip of the input: the learner strums along with a few clicks, and the time from
// each click to the strum heard for it, taken over the clicks (the median, after dropping
// strums far from it), is what every heard strum is moved earlier by. Plain C++.

#include <optional>
#include <span>
#include <string_view>

namespace kelwise {

inline constexpr int kCalibrationClicks = 8;
// Strums needed for a value: fewer and the previous calibration stays.
inline constexpr int kCalibrationMinimumStrums = 4;
// A strum is taken for a click when it comes within this of it (after it, or slightly before).
inline constexpr double kCalibrationReachSeconds = 0.40;
// Differences further than this from the first median are outliers.
inline constexpr double kCalibrationOutlierSeconds = 0.05;

inline constexpr std::string_view kCalibrationKept =
    "No strums heard: the previous calibration is kept.";

// The offset in seconds (positive: the input hears late), or none when too few strums came for
// the clicks. Both lists in seconds on one clock, in any order.
std::optional<double> CalibrationOffset(std::span<const double> clickSeconds,
                                        std::span<const double> strumSeconds);

}  // namespace kelwise
