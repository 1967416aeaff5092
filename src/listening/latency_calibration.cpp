/*
 * Works out the input's delay from click times and heard strum times. Both lists are filtered to
 * finite values and sorted, and each click is paired with the earliest unused strum from 0.15 s
 * before it to 0.40 s after it. The offset is the median of those differences, taken a second time
 * after dropping any difference more than 0.05 s from the first median. Fewer than four pairs at
 * either stage gives none.
 */
#include "listening/latency_calibration.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelwise {

namespace {

// A strum a little ahead of its click is the learner anticipating, not the input's delay.
constexpr double kEarliestSeconds = -0.15;

// Takes its copy by value, so sorting leaves the caller's list alone; callers pass at least four
// values. An even count averages the middle two: {0.10, 0.12, 0.14, 0.20} gives 0.13.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

std::optional<double> CalibrationOffset(std::span<const double> clickSeconds,
                                        std::span<const double> strumSeconds) {
    std::vector<double> strums;
    for (double s : strumSeconds) {
        if (std::isfinite(s)) {
            strums.push_back(s);
        }
    }
    std::sort(strums.begin(), strums.end());
    std::vector<double> clicks;
    for (double c : clickSeconds) {
        if (std::isfinite(c)) {
            clicks.push_back(c);
        }
    }
    std::sort(clicks.begin(), clicks.end());

    // Each click takes the first strum in its reach that no earlier click took.
    std::vector<double> differences;
    std::size_t next = 0;
    for (double click : clicks) {
        // Clicks come in ascending order, so a strum too early for this click is too early for
        // every later one and is skipped for good.
        while (next < strums.size() && strums[next] - click < kEarliestSeconds) {
            ++next;
        }
        if (next < strums.size() && strums[next] - click <= kCalibrationReachSeconds) {
            differences.push_back(strums[next] - click);
            ++next;
        }
    }
    if (static_cast<int>(differences.size()) < kCalibrationMinimumStrums) {
        return std::nullopt;
    }
    const double first = Median(differences);
    std::vector<double> kept;
    for (double d : differences) {
        if (std::abs(d - first) <= kCalibrationOutlierSeconds) {
            kept.push_back(d);
        }
    }
    if (static_cast<int>(kept.size()) < kCalibrationMinimumStrums) {
        return std::nullopt;
    }
    return Median(kept);
}

}  // namespace kelwise
