#pragma once

#include <algorithm>
#include <cstddef>

namespace kelwise {

// `value` limited to the range between a and b, whichever of the two is smaller being the lower
// bound.
constexpr int Clamp(int a, int value, int b) {
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

// `value` when low <= value <= high, else `other`.
constexpr int InRangeOr(int low, int value, int high, int other) {
    return (value >= low && value <= high) ? value : other;
}

// Remainder that is never negative, for pitch-class and column arithmetic.
constexpr int Modulo(int value, int divisor) {
    const int r = value % divisor;
    return r < 0 ? r + divisor : r;
}

// Division rounding towards minus infinity, the partner of Modulo.
constexpr int FloorDiv(int value, int divisor) {
    return (value - Modulo(value, divisor)) / divisor;
}

// The element of a table (std::array, std::vector, std::string) at a position the caller has
// checked to be in range. Music and drawing code counts in int (pitch classes, strings, frets,
// pixels) because its arithmetic goes below zero; tables are indexed through here.
template <typename Table>
constexpr decltype(auto) At(Table&& table, int index) {
    return table[static_cast<std::size_t>(index)];
}

}  // namespace kelwise
